// The picker window: a drop-down list of the system's desktop pictures, a
// preview box and three buttons.
#pragma once

#include <optional>
#include <string>

#include "catalogue/match.h"
#include "platform/application.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/filelistbox.h"
#include "platform/form.h"
#include "platform/image.h"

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
  // The steps of Form1Create, in the order it runs them.
  void ListPictureFolder();
  // The names an entry may bear to be the registered picture: its file part
  // and its folder and file; both "" when it names a folder. Raises
  // EInOutError when its folder cannot be entered. The current directory is
  // the same afterwards.
  catalogue::RegisteredName SplitPicturePath(const std::string& path);
  // The registered picture's names, or nothing when reading or splitting its
  // path failed: the error box has then told the user why.
  std::optional<catalogue::RegisteredName> LookUpRegisteredPicture();
  // Returns the index of the last entry bearing the registered name, or -1.
  int CopyEntriesToComboBox(const catalogue::RegisteredName& registered);
  void ApplyFixedLayout();
  void ApplyColourOption();
  // Without a match, the first entry; the message that no entry is the
  // registered picture follows unless the lookup failed.
  void SelectInitialEntry(int matchedIndex, bool lookupFailed);
};
