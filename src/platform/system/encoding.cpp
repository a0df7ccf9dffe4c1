#include "platform/system/encoding.h"

#include <windows.h>

namespace platform {
namespace {

std::wstring ToWide(UINT codePage, const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// WC_ERR_INVALID_CHARS, which the NT 5.2 headers leave out: Windows has it
// from Vista on, long before its ANSI code page could be UTF-8 (Windows 10).
constexpr DWORD kErrorOnInvalidCharacters = 0x80;

}  // namespace

std::wstring Utf8ToWide(const std::string& text) { return ToWide(CP_UTF8, text); }

std::string WideToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::string AnsiToUtf8(const std::string& text) { return WideToUtf8(ToWide(CP_ACP, text)); }

std::optional<std::string> ToCodePageExactly(std::u16string_view text, unsigned codePage) {
  if (text.empty()) return std::string();
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int count = static_cast<int>(text.size());
  // UTF-8 writes every character exactly, and the call refuses the other
  // flags and the used-default report for it: only a broken surrogate pair
  // can fail there. Any other code page reports each character it had to
  // replace.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? kErrorOnInvalidCharacters : WC_NO_BEST_FIT_CHARS;
  BOOL replaced = FALSE;
  BOOL* report = utf8 ? nullptr : &replaced;
  const int length = WideCharToMultiByte(codePage, flags, wide, count, nullptr, 0, nullptr, report);
  if (length <= 0 || replaced) return std::nullopt;
  std::string narrow(static_cast<std::size_t>(length), '\0');
  if (WideCharToMultiByte(codePage, flags, wide, count, narrow.data(), length, nullptr, report) != length || replaced)
    return std::nullopt;
  return narrow;
}

std::optional<std::string> ToAnsiExactly(std::u16string_view text) { return ToCodePageExactly(text, GetACP()); }

}  // namespace platform
