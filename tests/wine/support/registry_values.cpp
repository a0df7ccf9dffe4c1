/*
 * Puts a value, or the absence of a value or key, in place under HKEY_CURRENT_USER for the
 * lifetime of an object. Apply() notes the former state before it changes anything, and the
 * destructor chooses the way back from those notes: delete the keys that were made, copy a removed
 * key back, or restore the single value. Two such objects on the same key must therefore end in
 * the reverse order of their making.
 */
#include "support/registry_values.h"

#include <gtest/gtest.h>

#include "support/ansi_text.h"
#include "window_reader/report_text.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

// Where a key waits while a case runs without it.
constexpr wchar_t kBackupKeys[] = L"Software\\nuvelto tests\\saved keys\\";

// Copies the key FROM (under HKCU) with its values and subkeys to TO.
LONG CopyKey(const std::wstring& from, const std::wstring& to) {
  // RegCopyTreeW adds to what the target already holds and clears nothing, so a caller that wants
  // an exact copy must remove the old target first.
  const OpenedKey source = OpenKey(from, KEY_READ);
  if (source.status != ERROR_SUCCESS) return source.status;
  const OpenedKey target = CreateKey(to, KEY_ALL_ACCESS);
  if (target.status != ERROR_SUCCESS) return target.status;
  return RegCopyTreeW(source.key.Get(), nullptr, target.key.Get());
}

bool KeyExists(const std::wstring& path) { return OpenKey(path, KEY_READ).status == ERROR_SUCCESS; }

// The first key on the way to PATH that does not exist, or "".
std::wstring FirstMissingKey(const std::wstring& path) {
  // Tries each longer prefix in turn. For Software\A\B where only Software exists, it returns
  // Software\A. At the last part, end is npos and substr gives the whole path.
  for (std::size_t end = path.find(L'\\');; end = path.find(L'\\', end + 1)) {
    const std::wstring key = path.substr(0, end);
    if (!KeyExists(key)) return key;
    if (end == std::wstring::npos) return {};
  }
}

std::string RawBytes(const void* data, std::size_t size) { return std::string(static_cast<const char*>(data), size); }

}  // namespace

OpenedKey OpenKey(const std::wstring& path, REGSAM access) {
  HKEY key = nullptr;
  const LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, &key);
  return {platform::UniqueKey(status == ERROR_SUCCESS ? key : nullptr), status};
}

OpenedKey CreateKey(const std::wstring& path, REGSAM access) {
  HKEY key = nullptr;
  // Opens the key if it exists already; otherwise it makes every missing level of the path.
  const LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, access, nullptr, &key, nullptr);
  return {platform::UniqueKey(status == ERROR_SUCCESS ? key : nullptr), status};
}

WallPaperValue WallPaperValue::Path(const std::wstring& path) { return Text(REG_SZ, ToAnsi(path)); }

WallPaperValue WallPaperValue::WideText(DWORD type, const std::wstring& text) {
  // The terminating zero is counted in: "ab" becomes 6 bytes with the 2-byte wchar_t of Windows.
  return WideBytes(type, RawBytes(text.c_str(), (text.size() + 1) * sizeof(wchar_t)));
}

RegistryValueInPlace::RegistryValueInPlace(std::wstring key, std::wstring name, const WallPaperValue& value)
    : key_(std::move(key)), name_(std::move(name)) {
  // The work is in a method of its own because ASSERT macros return from their function, which a
  // constructor does not allow. The object exists even after a failure there, so the destructor
  // still runs.
  Apply(value);
}

void RegistryValueInPlace::Apply(const WallPaperValue& value) {
  key_existed_ = KeyExists(key_);
  if (!key_existed_ && value.kind != WallPaperValue::Kind::kData) return;  // nothing to take away
  // Must come before CreateKey, which makes the missing levels and would leave nothing to find.
  if (!key_existed_) made_ = FirstMissingKey(key_);

  const std::string narrow_name = Narrow(name_);
  LONG status = ERROR_SUCCESS;
  DWORD stored = 0;
  {
    const auto [opened, created] = CreateKey(key_, KEY_ALL_ACCESS);
    ASSERT_EQ(ERROR_SUCCESS, created) << "could not open or make " << Narrow(key_);
    const HKEY key = opened.Get();
    DWORD size = 0;
    // The first query gives only the type and size, the second fills the buffer. The type is kept
    // too, since the value is written back with it.
    had_value_ = RegQueryValueExW(key, name_.c_str(), nullptr, &previous_type_, nullptr, &size) == ERROR_SUCCESS;
    if (had_value_) {
      previous_.resize(size);
      had_value_ =
          RegQueryValueExW(key, name_.c_str(), nullptr, &previous_type_, previous_.data(), &size) == ERROR_SUCCESS;
      previous_.resize(size);
    }

    switch (value.kind) {
      case WallPaperValue::Kind::kData:
        if (value.wide) {
          status = RegSetValueExW(key, name_.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(value.data.data()),
                                  static_cast<DWORD>(value.data.size()));
          if (status == ERROR_SUCCESS)
            status = RegQueryValueExW(key, name_.c_str(), nullptr, nullptr, nullptr, &stored);
        } else {
          // RegSetValueExA counts a string's terminating zero byte itself when
          // the caller left it out but it follows the data in memory (Windows
          // does so too). A byte other than zero after the data keeps a string
          // without one as it is.
          const std::string bytes = value.data + 'X';
          // The size passed leaves out the added 'X', so that byte is never stored. The length is
          // then read back through the same ANSI interface, to be compared with the bytes given.
          status = RegSetValueExA(key, narrow_name.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(bytes.data()),
                                  static_cast<DWORD>(value.data.size()));
          if (status == ERROR_SUCCESS)
            status = RegQueryValueExA(key, narrow_name.c_str(), nullptr, nullptr, nullptr, &stored);
        }
        break;
      case WallPaperValue::Kind::kNoValue:
        status = RegDeleteValueW(key, name_.c_str());
        // A value that was not there is already the state asked for.
        if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
        break;
      case WallPaperValue::Kind::kNoKey:
        break;
    }
  }  // closed before the key may be taken away below
  ASSERT_EQ(ERROR_SUCCESS, status) << "could not set " << narrow_name;
  if (value.kind == WallPaperValue::Kind::kData) {
    ASSERT_EQ(value.data.size(), stored) << narrow_name << " does not hold exactly the bytes given";
  }

  if (value.kind == WallPaperValue::Kind::kNoKey) {
    const std::wstring backup = kBackupKeys + key_;
    // A copy left from an earlier run would otherwise mix with the new one.
    RegDeleteTreeW(HKEY_CURRENT_USER, backup.c_str());
    ASSERT_EQ(ERROR_SUCCESS, CopyKey(key_, backup)) << "could not keep a copy of " << Narrow(key_);
    // Set before the deletion, so that the destructor also copies the key back when only part of
    // it was deleted. The key is not touched unless the copy succeeded.
    key_removed_ = true;
    // With a subkey name, the key itself goes too.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()));
    ASSERT_FALSE(KeyExists(key_));
  }
}

RegistryValueInPlace::~RegistryValueInPlace() {
  // Deleting from the topmost key made takes the value and all levels below with it, so nothing
  // else needs restoring.
  if (!made_.empty()) {
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeW(HKEY_CURRENT_USER, made_.c_str())) << "could not remove " << Narrow(made_);
    return;
  }
  if (!key_existed_) return;
  if (key_removed_) {
    const std::wstring backup = kBackupKeys + key_;
    EXPECT_EQ(ERROR_SUCCESS, CopyKey(backup, key_)) << "could not put " << Narrow(key_) << " back";
    RegDeleteTreeW(HKEY_CURRENT_USER, backup.c_str());
  }
  // Opened, not created, so that a key lost during the case is reported and not quietly made
  // again.
  const OpenedKey key = OpenKey(key_, KEY_ALL_ACCESS);
  if (key.status != ERROR_SUCCESS) {
    ADD_FAILURE() << Narrow(key_) << " is gone";
    return;
  }
  // If there was no value before, the one set is deleted; finding it gone already counts as
  // success.
  const LONG status = had_value_ ? RegSetValueExW(key.key.Get(), name_.c_str(), 0, previous_type_, previous_.data(),
                                                  static_cast<DWORD>(previous_.size()))
                                 : RegDeleteValueW(key.key.Get(), name_.c_str());
  EXPECT_TRUE(status == ERROR_SUCCESS || (!had_value_ && status == ERROR_FILE_NOT_FOUND))
      << "could not restore " << Narrow(name_) << ": " << status;
}

}  // namespace wine_test
