#include "shell/form1.h"

#include "platform/system.h"
#include "platform/texts.h"
#include "shell/colour_option.h"
#include "shell/command_line.h"
#include "shell/layout.h"

namespace {

// How the window looks before its creation handler runs.
platform::FormDesign Design() {
  return {"TForm1", texts::kFormCaption, 199, 208, shell::clSkyBlue, -12, texts::kFontName};
}

}  // namespace

TForm1::TForm1(platform::TApplication& application)
    : TForm(application, Design()),
      Image1(*this, {8, 56, 180, 144}),
      FileListBox1(*this, {152, 54, 57, 27}, 0, 12),
      ComboBox1(*this, {6, 30, 180, 20}, 1, /*tabStop=*/false, /*dropDownCount=*/8),
      Button1(*this, {8, 8, 57, 17}, 2, texts::kButton1Caption),
      Button2(*this, {72, 8, 57, 17}, 3, texts::kButton2Caption),
      Button3(*this, {136, 8, 57, 17}, 4, texts::kButton3Caption) {
  OnCreate = [this] { Form1Create(); };
  ComboBox1.OnChange = [this] { ComboBox1Change(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
}

void TForm1::Form1Create() {
  ListPictureFolder();
  const std::optional<catalogue::RegisteredName> registered = LookUpRegisteredPicture();
  const int matchedIndex = CopyEntriesToComboBox(registered.value_or(catalogue::RegisteredName{}));
  ApplyFixedLayout();
  ApplyColourOption();
  SelectInitialEntry(matchedIndex, !registered);
}

void TForm1::ApplyFixedLayout() {
  Button1.SetLeft(8);
  Button2.SetLeft(72);
  Button3.SetLeft(136);
  Button1.SetTop(8);
  Button2.SetTop(8);
  Button3.SetTop(8);
  SetHeight(shell::kWindowHeight);
  SetWidth(shell::kWindowWidth);
  ComboBox1.SetTop(30);
  ComboBox1.SetLeft(shell::CentredLeft(Width(), ComboBox1.Width()));
  ComboBox1.SetHeight(20);
  ComboBox1.SetWidth(180);
  Image1.SetTop(56);
  Image1.SetLeft(shell::CentredLeft(Width(), Image1.Width()));
}

void TForm1::ApplyColourOption() {
  const std::string argument = shell::CommandLineArgument(platform::RawCommandLine(), 1);
  SetColor(shell::ColourForArgument(argument));
}

void TForm1::Button3Click() { Close(); }
