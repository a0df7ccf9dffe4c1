// The registered desktop picture as raw registry data: any value type, any
// bytes, the value left out, or the whole desktop key taken away. What the
// program reads at start is exactly what a case puts here.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wine_test {

// Where the registered desktop picture is kept under HKEY_CURRENT_USER.
inline constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
inline constexpr wchar_t kWallPaper[] = L"WallPaper";

// What HKCU\Control Panel\Desktop "WallPaper" holds for one case.
struct WallPaperValue {
  enum class Kind {
    kData,     // TYPE with exactly the bytes DATA
    kNoValue,  // the key without the value
    kNoKey,    // no Control Panel\Desktop key at all
  };
  Kind kind = Kind::kData;
  DWORD type = REG_SZ;
  // Written with RegSetValueExA, so a string type is in the ANSI code page;
  // nothing is added: a string without a terminating zero byte is stored
  // without one.
  std::string data;

  static WallPaperValue Bytes(DWORD type, std::string data) { return {Kind::kData, type, std::move(data)}; }
  // A string with its terminating zero byte, as programs store one.
  static WallPaperValue Text(DWORD type, const std::string& text) {
    return {Kind::kData, type, std::string(text.c_str(), text.size() + 1)};
  }
  // A path as a REG_SZ with its zero byte, converted to the ANSI code page
  // (characters outside it cannot be registered this way).
  static WallPaperValue Path(const std::wstring& path);
  static WallPaperValue NoValue() { return {Kind::kNoValue, REG_NONE, {}}; }
  static WallPaperValue NoKey() { return {Kind::kNoKey, REG_NONE, {}}; }
};

// Puts VALUE in place for as long as the object lives, then restores the
// desktop key's value (type and bytes) or, for kNoKey, the whole key with
// its values and subkeys. Fails the test when it cannot.
class RegisteredWallPaper {
 public:
  explicit RegisteredWallPaper(const WallPaperValue& value);
  ~RegisteredWallPaper();
  RegisteredWallPaper(const RegisteredWallPaper&) = delete;
  RegisteredWallPaper& operator=(const RegisteredWallPaper&) = delete;

 private:
  void Apply(const WallPaperValue& value);  // a function of its own, for gtest's ASSERTs

  bool key_removed_ = false;
  bool had_value_ = false;
  DWORD previous_type_ = REG_NONE;
  std::vector<BYTE> previous_;  // as RegQueryValueExW gives it
};

}  // namespace wine_test
