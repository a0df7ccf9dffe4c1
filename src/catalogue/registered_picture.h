// The desktop picture registered for the user: its path as the profile holds
// it, and the names a list entry may bear to be that picture.
#pragma once

#include <string>

#include "catalogue/match.h"

namespace catalogue {

// HKCU\Control Panel\Desktop "WallPaper" up to its first zero byte, taken as
// stored (an expandable string is not expanded). "" when the key cannot be
// opened, the value is missing or holds 0 bytes. Raises ERegistryException
// when the value holds data of a type other than a string, or its data
// cannot be read.
std::string ReadDesktopPicturePath();

// Takes PATH apart and checks it on disk: its folder must exist and be
// enterable, and its last name must be a file there or a folder that can be
// entered. Returns the file part with the folder and file names (both ""
// when the path names a folder); raises EInOutError with the system's code
// otherwise. The current directory is the same afterwards.
RegisteredName SplitPicturePath(const std::string& path);

// The names a registered PATH gives: none for a path of 3 bytes or fewer,
// which is not split, otherwise what SplitPicturePath gives. A converted
// copy (IsConvertedCopyName) gives the names of the picture it was made
// from, when the registry names one (ReadConvertedCopySource), and its own
// otherwise; for any other path those values are not read.
RegisteredName RegisteredNameOf(const std::string& path);

}  // namespace catalogue
