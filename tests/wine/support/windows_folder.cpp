#include "support/windows_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace wine_test {

namespace {

// GetWindowsDirectory returns the length without the NUL, or the size it
// needs when the buffer is too small, or 0 on failure. The folder is never
// a root on a working system, so there is no final backslash to take off.
template <class Char, class Get>
std::basic_string<Char> Ask(Get get) {
  std::basic_string<Char> folder(MAX_PATH, Char{});
  UINT length = get(folder.data(), static_cast<UINT>(folder.size()));
  if (length >= folder.size()) {
    folder.resize(length);
    length = get(folder.data(), static_cast<UINT>(folder.size()));
  }
  if (length == 0 || length >= folder.size()) ADD_FAILURE() << "GetWindowsDirectory failed: error " << GetLastError();
  folder.resize(length < folder.size() ? length : 0);
  return folder;
}

}  // namespace

const std::wstring& WindowsFolder() {
  static const std::wstring folder = Ask<wchar_t>(GetWindowsDirectoryW);
  return folder;
}

const std::wstring& WebFolder() {
  static const std::wstring folder = WindowsFolder() + L"\\Web";
  return folder;
}

const std::wstring& PictureFolder() {
  static const std::wstring folder = WebFolder() + L"\\Wallpaper";
  return folder;
}

std::wstring InPictureFolder(const std::wstring& name) { return PictureFolder() + L"\\" + name; }

const std::string& WindowsFolderA() {
  static const std::string folder = Ask<char>(GetWindowsDirectoryA);
  return folder;
}

const std::string& PictureFolderA() {
  static const std::string folder = WindowsFolderA() + "\\Web\\Wallpaper";
  return folder;
}

}  // namespace wine_test
