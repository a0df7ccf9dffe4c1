// A hidden sorted list of the plain files of one folder that match a mask.
#pragma once

#include <string>

#include "platform/toolkit/controls.h"

namespace platform {

class TFileListBox : public TWinControl {
 public:
  TFileListBox(TForm& form, Bounds bounds, int tabOrder, int itemHeight);

  // Patterns separated by ";", each handed to the file search unchanged.
  void SetMask(const std::string& mask);
  // Enters the folder, which becomes the process's current directory. Raises
  // EInOutError with the system's code when it cannot be entered; the current
  // directory and the list's folder then stay as they were.
  void SetDirectory(const std::string& folder);
  // Also lists the matching files of each immediate subfolder, as
  // "Subfolder\name", after the folder's own. Hidden and system subfolders
  // are left out with everything in them; deeper folders are never read.
  void SetSubfolders(bool subfolders);

  // The names, read on first use after the mask or folder changed: plain,
  // read-only and archive files; never folders, hidden or system files.
  int Count();
  std::string Item(int index);

  void DpiChanged() override;

 private:
  void ReadFileNames();
  int itemHeight_;  // a design value
  std::string mask_ = "*.*";
  std::string directory_;
  bool subfolders_ = false;
  bool stale_ = true;
};

}  // namespace platform
