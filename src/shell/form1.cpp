#include "shell/form1.h"

#include "apply/selected_picture.h"
#include "catalogue/picture_list.h"
#include "catalogue/registered_picture.h"
#include "platform/system/desktop_picture.h"
#include "platform/system/errors.h"
#include "platform/system/raw_command_line.h"
#include "platform/system/windows_info.h"
#include "platform/toolkit/message_dialog.h"
#include "shell/colour_option.h"
#include "shell/command_line.h"
#include "shell/layout.h"
#include "shell/texts.h"

namespace {

// How the window looks before its creation handler runs. Here, in the
// controls' places below and in the fixed layout, sizes and places are
// pixels at 96 DPI: the form shows them scaled to the screen's DPI.
platform::FormDesign Design() {
  return {"TForm1", shell::texts::kFormCaption, 199, 208, shell::clSkyBlue, -12, shell::texts::kFontName};
}

}  // namespace

TForm1::TForm1(platform::TApplication& application)
    : TForm(application, Design()),
      Image1(*this, {8, 56, 180, 144}),
      FileListBox1(*this, {152, 54, 57, 27}, 0, 12),
      ComboBox1(*this, {6, 30, 180, 20}, 1, /*tabStop=*/false, /*dropDownCount=*/8),
      Button1(*this, {8, 8, 57, 17}, 2, shell::texts::kButton1Caption),
      Button2(*this, {72, 8, 57, 17}, 3, shell::texts::kButton2Caption),
      Button3(*this, {136, 8, 57, 17}, 4, shell::texts::kButton3Caption) {
  OnCreate = [this] { Form1Create(); };
  ComboBox1.OnChange = [this] { ComboBox1Change(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
}

// An error that leaves a step ends the handler there; the application shows
// it and opens the window all the same.
void TForm1::Form1Create() {
  const catalogue::PictureSource source = catalogue::SystemPictureSource(GetOsMajorVersion());
  PictureFolder = source.folder;
  catalogue::ListPictureFolder(FileListBox1, source);
  const std::optional<catalogue::RegisteredName> registered = LookUpRegisteredPicture();
  const int matchedIndex =
      catalogue::CopyEntries(FileListBox1, ComboBox1, registered.value_or(catalogue::RegisteredName{}));
  ApplyFixedLayout();
  ApplyColourOption();
  SelectInitialEntry(matchedIndex, !registered);
}

int TForm1::GetOsMajorVersion() { return platform::OsMajorVersion(); }

std::string TForm1::ReadDesktopPicturePath() { return catalogue::ReadDesktopPicturePath(); }

std::optional<catalogue::RegisteredName> TForm1::LookUpRegisteredPicture() {
  // A registered picture that is gone (deleted, its folder renamed, its drive
  // missing) or a value that cannot be read is common on a lived-in system
  // and must not leave the user without a list: the error box says what
  // failed, and start-up goes on as for a path that names no entry.
  try {
    return catalogue::RegisteredNameOf(ReadDesktopPicturePath());
  } catch (const platform::ERegistryException& error) {
    Application().ShowErrorBox(error.Message());
  } catch (const platform::EInOutError& error) {
    Application().ShowErrorBox(error.Message());
  }
  return std::nullopt;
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
  const std::string argument = shell::CommandLineArgument(platform::RawCommandLine(), 1, platform::IsAnsiLeadByte);
  SetColor(shell::ColourForArgument(argument));
}

void TForm1::SelectInitialEntry(int matchedIndex, bool lookupFailed) {
  if (matchedIndex >= 0) {
    ComboBox1.SetItemIndex(matchedIndex);
    ComboBox1Change();
    return;
  }
  ComboBox1.SetItemIndex(0);  // selects nothing in an empty list
  ComboBox1Change();
  if (!lookupFailed) platform::ShowMessageDialog(Application(), shell::texts::kNoRegisteredPicture);
}

void TForm1::ComboBox1Change() { apply::ShowSelectedPicture(Image1, ComboBox1, PictureFolder); }

void TForm1::Button1Click() {
  apply::ApplySelectedPicture(ComboBox1, PictureFolder, platform::DesktopUpdate::kTemporary);
}

void TForm1::Button2Click() { apply::ApplySelectedPicture(ComboBox1, PictureFolder, platform::DesktopUpdate::kStored); }

void TForm1::Button3Click() { Close(); }
