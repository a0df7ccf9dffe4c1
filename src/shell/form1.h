// The picker window: a drop-down list of the system's desktop pictures, a
// preview box and three buttons.
#pragma once

#include <optional>
#include <string>

#include "catalogue/match.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/combobox.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/filelistbox.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/image.h"

class TForm1 : public platform::TForm {
 public:
  explicit TForm1(platform::TApplication& application);

  // Controls, in creation order.
  platform::TImage Image1;
  platform::TFileListBox FileListBox1;
  platform::TComboBox ComboBox1;
  platform::TButton Button1;
  platform::TButton Button2;
  platform::TButton Button3;

  // The folder whose pictures are listed; set once at start.
  std::string PictureFolder;

  void Form1Create();
  void ComboBox1Change();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  int GetOsMajorVersion();
  // The registered desktop picture's path; "" when none is registered.
  std::string ReadDesktopPicturePath();

 private:
  // The names an entry may bear to be the registered picture, or nothing
  // when its path could not be read or taken apart: the error box has then
  // told the user why.
  std::optional<catalogue::RegisteredName> LookUpRegisteredPicture();
  void ApplyFixedLayout();
  void ApplyColourOption();
  // The matched entry, or the first one followed by the message that no
  // entry is the registered picture, unless the lookup has failed and said
  // so already.
  void SelectInitialEntry(int matchedIndex, bool lookupFailed);
};
