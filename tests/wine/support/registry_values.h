// Registry values as raw data: any value type, any bytes, the value left out,
// or its whole key taken away. The registered desktop picture is one of them;
// what the program reads at start is exactly what a case puts here.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/system/handles.h"

namespace wine_test {

// Where the registered desktop picture is kept under HKEY_CURRENT_USER.
inline constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
inline constexpr wchar_t kWallPaper[] = L"WallPaper";

// A key below HKEY_CURRENT_USER, opened with ACCESS (a view such as
// KEY_WOW64_64KEY included), and what the call returned: KEY holds the key
// only when STATUS is ERROR_SUCCESS.
struct OpenedKey {
  platform::UniqueKey key;
  LONG status;
};
// An existing key (RegOpenKeyExW) ...
OpenedKey OpenKey(const std::wstring& path, REGSAM access);
// ... or one made when it is missing, with any missing key above it
// (RegCreateKeyExW).
OpenedKey CreateKey(const std::wstring& path, REGSAM access);

// What a registry value (HKCU\Control Panel\Desktop "WallPaper", or any other
// that a case sets) holds for one case.
struct WallPaperValue {
  enum class Kind {
    kData,     // TYPE with exactly the bytes DATA
    kNoValue,  // the key without the value
    kNoKey,    // no such key at all
  };
  Kind kind = Kind::kData;
  DWORD type = REG_SZ;
  // Written with RegSetValueExA, so a string type is in the ANSI code page;
  // nothing is added: a string without a terminating zero byte is stored
  // without one.
  std::string data;
  // Written with RegSetValueExW instead: a string type's DATA is UTF-16LE,
  // which can hold characters that the ANSI code page has not.
  bool wide = false;

  static WallPaperValue Bytes(DWORD type, std::string data) { return {Kind::kData, type, std::move(data)}; }
  // A string with its terminating zero byte, as programs store one.
  static WallPaperValue Text(DWORD type, const std::string& text) {
    return {Kind::kData, type, std::string(text.c_str(), text.size() + 1)};
  }
  // A path as a REG_SZ with its zero byte, converted to the ANSI code page
  // (characters outside it cannot be registered this way).
  static WallPaperValue Path(const std::wstring& path);
  // DATA stored as it is through RegSetValueExW, whatever TYPE says.
  static WallPaperValue WideBytes(DWORD type, std::string data) {
    return {Kind::kData, type, std::move(data), /*wide=*/true};
  }
  // TEXT as UTF-16 with its terminating zero character, any character kept.
  static WallPaperValue WideText(DWORD type, const std::wstring& text);
  static WallPaperValue NoValue() { return {Kind::kNoValue, REG_NONE, {}}; }
  static WallPaperValue NoKey() { return {Kind::kNoKey, REG_NONE, {}}; }
};

// Puts VALUE in place as NAME of KEY (below HKEY_CURRENT_USER) for as long
// as the object lives, then restores what was there: the value's type and
// bytes, or its absence, or for kNoKey the whole key with its values and
// subkeys. A key that is missing is made for a value, with any missing key
// above it, and removed again. Fails the test when it cannot.
class RegistryValueInPlace {
 public:
  RegistryValueInPlace(std::wstring key, std::wstring name, const WallPaperValue& value);
  ~RegistryValueInPlace();
  RegistryValueInPlace(const RegistryValueInPlace&) = delete;
  RegistryValueInPlace& operator=(const RegistryValueInPlace&) = delete;

 private:
  void Apply(const WallPaperValue& value);  // a function of its own, for gtest's ASSERTs

  std::wstring key_;
  std::wstring name_;
  std::wstring made_;  // the topmost key made for the value; "" when none was
  bool key_existed_ = false;
  bool key_removed_ = false;
  bool had_value_ = false;
  DWORD previous_type_ = REG_NONE;
  std::vector<BYTE> previous_;  // as RegQueryValueExW gives it
};

// The registered desktop picture: HKCU\Control Panel\Desktop "WallPaper".
class RegisteredWallPaper : public RegistryValueInPlace {
 public:
  explicit RegisteredWallPaper(const WallPaperValue& value) : RegistryValueInPlace(kDesktopKey, kWallPaper, value) {}
};

}  // namespace wine_test
