// Which folder holds the system's desktop pictures, and which names count.
#pragma once

#include <string>

namespace catalogue {

struct PictureSource {
  std::string folder;  // the picture folder
  std::string mask;    // patterns separated by ";", tried in order
  // Whether the pictures of the folder's immediate subfolders are listed
  // too, as "Subfolder\name".
  bool subfolders = false;
};

// Up to major version 5 the Windows directory itself with "*.bmp"; from 6 on
// its "\Web\Wallpaper" subfolder with "*.bmp;*.jpg" and the pictures of that
// folder's subfolders, where the systems since 2009 keep all of theirs
// ("Windows\img0.jpg", "Theme1\img1.jpg", ...). The Windows directory is taken
// as given: no backslash is added or removed. Its own subfolders (System32
// and the rest) are never read.
PictureSource PictureSourceFor(const std::string& windowsDirectory, int majorVersion);

// The Windows directory from the query's 256-byte buffer: up to the first zero
// byte, or all of it when there is none.
std::string TakeUpToFirstZero(const char* buffer, std::size_t size);

}  // namespace catalogue
