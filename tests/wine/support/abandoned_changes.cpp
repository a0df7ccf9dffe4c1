/*
 * Makes its changes directly through file, desktop and registry calls, outside the fixtures that
 * would undo them, so they outlive the process.
 */
#include "support/abandoned_changes.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "support/file_bytes.h"
#include "support/picture_files.h"
#include "support/windows_folder.h"

namespace wine_test {

int AbandonChanges(const wchar_t* how) {
  const bool hang = std::wcscmp(how, L"hang") == 0;
  if (!hang && std::wcscmp(how, L"fail") != 0) return -1;

  const std::wstring& windows = WindowsFolder();
  // CreateDirectoryW makes only the last folder of a path, hence the outer one first; on an
  // existing folder it just fails.
  CreateDirectoryW(WebFolder().c_str(), nullptr);
  CreateDirectoryW(PictureFolder().c_str(), nullptr);
  const std::wstring picture = InPictureFolder(L"nvt-abandoned.bmp");
  const Bytes bitmap = BitmapFile(4, 4, Uniform(RGB(0x20, 0x40, 0xC0)));
  WriteFileBytes(picture, bitmap);
  WriteFileBytes(windows + L"\\nvt-abandoned.bmp", bitmap);

  SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(picture.c_str()), SPIF_UPDATEINIFILE);
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\nuvelto tests", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) == ERROR_SUCCESS) {
    const DWORD one = 1;
    RegSetValueExW(key, L"abandoned", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    RegCloseKey(key);
  }
  if (hang) {
    // Sleep(INFINITE) is not meant to return; the loop keeps control from ever reaching the return
    // below.
    for (;;) Sleep(INFINITE);
  }
  return 1;
}

}  // namespace wine_test
