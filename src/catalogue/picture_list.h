// The system's picture folder, its pictures in the hidden file list, and
// their copy in the drop-down list, where the registered picture is looked
// for.
#pragma once

#include <string>

#include "catalogue/match.h"
#include "catalogue/picture_folder_rules.h"
#include "platform/toolkit/combobox.h"
#include "platform/toolkit/filelistbox.h"

namespace catalogue {

// The picture folder and mask of this system: from the Windows directory as
// the system reports it and the operating system's MAJOR_VERSION.
PictureSource SystemPictureSource(int majorVersion);

// Points LIST at the source's folder with its mask, reading its subfolders
// when the source says so. The folder becomes the process's current
// directory for the rest of the run. Raises EInOutError when it cannot be
// entered; the current directory is then unchanged.
void ListPictureFolder(platform::TFileListBox& list, const PictureSource& source);

// Empties COMBO and copies LIST's names into it in order (both lists sort
// alike, so each name keeps its index). Returns the index of the last entry
// that bears the registered name, or -1.
int CopyEntries(platform::TFileListBox& list, platform::TComboBox& combo, const RegisteredName& registered);

}  // namespace catalogue
