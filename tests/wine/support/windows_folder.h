// The Windows folder and the picture folder in it, as this system names
// them: looked up at run time with the call the program itself makes
// (GetWindowsDirectoryA, or its W form where a case works in UTF-16), so
// that a path the program reports compares exactly, whatever the drive and
// the letter case of the folder (Wine says C:\windows, Windows C:\Windows or
// C:\WINDOWS).
#pragma once

#include <string>

namespace wine_test {

// GetWindowsDirectoryW, without a final backslash.
const std::wstring& WindowsFolder();
// <Windows>\Web: the tree that PictureFiles lays out afresh.
const std::wstring& WebFolder();
// <Windows>\Web\Wallpaper: the folder the program lists from version 6 on.
const std::wstring& PictureFolder();
// NAME in the picture folder.
std::wstring InPictureFolder(const std::wstring& name);

// The same folders as GetWindowsDirectoryA gives them, in bytes of the ANSI
// code page, for the cases that name files in those bytes.
const std::string& WindowsFolderA();
const std::string& PictureFolderA();

}  // namespace wine_test
