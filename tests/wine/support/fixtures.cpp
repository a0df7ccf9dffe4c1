#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/gui.h"

namespace wine_test {
namespace {

// A 24-bit bitmap file in one colour: whatever reads a listed file finds a
// picture, not an empty file.
std::vector<std::uint8_t> Bitmap(int width, int height) {
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t pixels = row * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> bytes(14 + 40 + pixels, 0);
  auto put16 = [&](std::size_t at, std::uint16_t v) {
    bytes[at] = static_cast<std::uint8_t>(v);
    bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    put16(at, static_cast<std::uint16_t>(v));
    put16(at + 2, static_cast<std::uint16_t>(v >> 16));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, static_cast<std::uint32_t>(bytes.size()));
  put32(10, 14 + 40);
  put32(14, 40);  // BITMAPINFOHEADER
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  put16(26, 1);   // planes
  put16(28, 24);  // bits per pixel
  put32(34, static_cast<std::uint32_t>(pixels));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 54 + row * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * 3;
      bytes[at] = 0x20;      // blue
      bytes[at + 1] = 0x80;  // green
      bytes[at + 2] = 0xE0;  // red
    }
  }
  return bytes;
}

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      SetFileAttributesW(path.c_str(), found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY
                                           ? FILE_ATTRIBUTE_DIRECTORY
                                           : FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

// Sets ATTRIBUTES (none when 0) and checks that they stuck.
void SetAttributes(const std::wstring& path, DWORD attributes) {
  if (attributes == 0) return;
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes)) << Narrow(path) << ": error " << GetLastError();
  ASSERT_EQ(attributes, GetFileAttributesW(path.c_str()) & attributes)
      << "the attributes did not stick on " << Narrow(path);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

PictureFiles::PictureFiles(Wallpaper wallpaper) {
  if (wallpaper == Wallpaper::kUntouched) return;
  // Left over by a case that could not clean up: start from Wine's own state.
  RemoveTree(kWebFolder);
  EXPECT_FALSE(Exists(kWebFolder)) << "could not remove " << Narrow(kWebFolder);
  if (wallpaper == Wallpaper::kAbsentNoWeb) return;
  AddFolder(kWindowsFolder, L"Web");
  if (wallpaper == Wallpaper::kPresent) AddFolder(kWebFolder, L"Wallpaper");
}

PictureFiles::~PictureFiles() {
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
    const DWORD attributes = GetFileAttributesW(it->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) continue;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveTree(*it);
    } else {
      SetFileAttributesW(it->c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(it->c_str());
    }
    EXPECT_FALSE(Exists(*it)) << "could not remove " << Narrow(*it);
  }
}

void PictureFiles::AddFile(const std::wstring& folder, const std::wstring& name, DWORD attributes, int width,
                           int height) {
  const std::wstring path = folder + L"\\" + name;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file) << "could not create " << Narrow(path) << ": error " << GetLastError();
  made_.push_back(path);
  const auto bytes = Bitmap(width, height);
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_TRUE(ok && written == bytes.size()) << "could not write " << Narrow(path);
  ASSERT_NO_FATAL_FAILURE(SetAttributes(path, attributes));
}

void PictureFiles::AddFolder(const std::wstring& folder, const std::wstring& name, DWORD attributes) {
  const std::wstring path = folder + L"\\" + name;
  ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr))
      << "could not create " << Narrow(path) << ": error " << GetLastError();
  made_.push_back(path);
  ASSERT_NO_FATAL_FAILURE(SetAttributes(path, attributes));
}

namespace {

constexpr wchar_t kProgramDefaults[] = L"Software\\Wine\\AppDefaults\\nuvelto.exe";

}  // namespace

ProgramWindowsVersion::ProgramWindowsVersion(const wchar_t* version) {
  HKEY key = nullptr;
  LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, kProgramDefaults, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                nullptr);
  if (status == ERROR_SUCCESS) {
    status = RegSetValueExW(key, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                            static_cast<DWORD>((wcslen(version) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
  EXPECT_EQ(ERROR_SUCCESS, status) << "could not set the Windows version for nuvelto.exe";
}

ProgramWindowsVersion::~ProgramWindowsVersion() { RegDeleteTreeW(HKEY_CURRENT_USER, kProgramDefaults); }

namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kWallPaper[] = L"WallPaper";

LONG WriteRegisteredPicture(const std::wstring& path) {
  HKEY key = nullptr;
  LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueExW(key, kWallPaper, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                          static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return status;
}

}  // namespace

RegisteredDesktopPicture::RegisteredDesktopPicture(const std::wstring& path) {
  wchar_t value[1024] = {};
  DWORD size = sizeof value;
  had_value_ = RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kWallPaper, RRF_RT_REG_SZ, nullptr, value, &size) ==
               ERROR_SUCCESS;
  previous_ = value;
  EXPECT_EQ(ERROR_SUCCESS, WriteRegisteredPicture(path)) << "could not register " << Narrow(path);
}

RegisteredDesktopPicture::~RegisteredDesktopPicture() {
  if (had_value_)
    WriteRegisteredPicture(previous_);
  else
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kWallPaper);
}

std::wstring StoredDesktopPicture() {
  wchar_t value[1024] = {};
  DWORD size = sizeof value;
  const LONG status = RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kWallPaper,
                                   RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value, &size);
  return status == ERROR_SUCCESS ? std::wstring(value) : std::wstring();
}

void SetDesktopPictures(const std::wstring& stored, const std::wstring& current) {
  std::wstring buffer = stored;
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, buffer.data(), SPIF_UPDATEINIFILE));
  buffer = current;
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, buffer.data(), 0));
  ASSERT_EQ(stored, StoredDesktopPicture());
  ASSERT_EQ(current, CurrentDesktopPicture()) << "the current desktop picture cannot be read from outside";
}

DesktopPictureRestorer::DesktopPictureRestorer() : stored_(StoredDesktopPicture()) {}

DesktopPictureRestorer::~DesktopPictureRestorer() {
  SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, stored_.data(), SPIF_UPDATEINIFILE);
}

}  // namespace wine_test
