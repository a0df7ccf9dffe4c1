#include "support/registry_values.h"

#include <gtest/gtest.h>

namespace wine_test {
namespace {

// Where the desktop key waits while a case runs without it.
constexpr wchar_t kBackupKey[] = L"Software\\nuvelto tests\\Desktop key";

// Copies the key FROM (under HKCU) with its values and subkeys to TO.
LONG CopyKey(const wchar_t* from, const wchar_t* to) {
  HKEY source = nullptr, target = nullptr;
  LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, from, 0, KEY_READ, &source);
  if (status != ERROR_SUCCESS) return status;
  status = RegCreateKeyExW(HKEY_CURRENT_USER, to, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, nullptr);
  if (status == ERROR_SUCCESS) {
    status = RegCopyTreeW(source, nullptr, target);
    RegCloseKey(target);
  }
  RegCloseKey(source);
  return status;
}

bool KeyExists(const wchar_t* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

}  // namespace

WallPaperValue WallPaperValue::Path(const std::wstring& path) {
  const int size =
      WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), text.data(), size, nullptr, nullptr);
  return Text(REG_SZ, text);
}

RegisteredWallPaper::RegisteredWallPaper(const WallPaperValue& value) { Apply(value); }

void RegisteredWallPaper::Apply(const WallPaperValue& value) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_ALL_ACCESS, &key))
      << "the prefix has no desktop key";
  DWORD size = 0;
  had_value_ = RegQueryValueExW(key, kWallPaper, nullptr, &previous_type_, nullptr, &size) == ERROR_SUCCESS;
  if (had_value_) {
    previous_.resize(size);
    had_value_ = RegQueryValueExW(key, kWallPaper, nullptr, &previous_type_, previous_.data(), &size) == ERROR_SUCCESS;
    previous_.resize(size);
  }

  LONG status = ERROR_SUCCESS;
  switch (value.kind) {
    case WallPaperValue::Kind::kData: {
      // RegSetValueExA counts a string's terminating zero byte itself when
      // the caller left it out but it follows the data in memory (Windows
      // does so too). A byte other than zero after the data keeps a string
      // without one as it is.
      const std::string bytes = value.data + 'X';
      status = RegSetValueExA(key, "WallPaper", 0, value.type, reinterpret_cast<const BYTE*>(bytes.data()),
                              static_cast<DWORD>(value.data.size()));
      break;
    }
    case WallPaperValue::Kind::kNoValue:
      status = RegDeleteValueW(key, kWallPaper);
      if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
      break;
    case WallPaperValue::Kind::kNoKey:
      break;
  }
  DWORD stored = 0;
  if (status == ERROR_SUCCESS && value.kind == WallPaperValue::Kind::kData)
    status = RegQueryValueExA(key, "WallPaper", nullptr, nullptr, nullptr, &stored);
  RegCloseKey(key);
  ASSERT_EQ(ERROR_SUCCESS, status) << "could not set the WallPaper value";
  if (value.kind == WallPaperValue::Kind::kData) {
    ASSERT_EQ(value.data.size(), stored) << "the value does not hold exactly the bytes given";
  }

  if (value.kind == WallPaperValue::Kind::kNoKey) {
    RegDeleteTreeW(HKEY_CURRENT_USER, kBackupKey);
    ASSERT_EQ(ERROR_SUCCESS, CopyKey(kDesktopKey, kBackupKey)) << "could not keep a copy of the desktop key";
    key_removed_ = true;
    // With a subkey name, the key itself goes too.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeW(HKEY_CURRENT_USER, kDesktopKey));
    ASSERT_FALSE(KeyExists(kDesktopKey));
  }
}

RegisteredWallPaper::~RegisteredWallPaper() {
  if (key_removed_) {
    EXPECT_EQ(ERROR_SUCCESS, CopyKey(kBackupKey, kDesktopKey)) << "could not put the desktop key back";
    RegDeleteTreeW(HKEY_CURRENT_USER, kBackupKey);
  }
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    ADD_FAILURE() << "the desktop key is gone";
    return;
  }
  const LONG status = had_value_ ? RegSetValueExW(key, kWallPaper, 0, previous_type_, previous_.data(),
                                                  static_cast<DWORD>(previous_.size()))
                                 : RegDeleteValueW(key, kWallPaper);
  RegCloseKey(key);
  EXPECT_TRUE(status == ERROR_SUCCESS || (!had_value_ && status == ERROR_FILE_NOT_FOUND))
      << "could not restore the WallPaper value: " << status;
}

}  // namespace wine_test
