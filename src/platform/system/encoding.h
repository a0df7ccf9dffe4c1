// Conversions between the program's UTF-8 texts, the system's ANSI code page
// (names from the file system and the registry) and UTF-16 for display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
// From the system's ANSI code page, for names put into messages.
std::string AnsiToUtf8(const std::string& text);

// TEXT in code page CODE_PAGE, only when every character has an exact form
// there: nothing when one would have to be replaced by a look-alike ("é" by
// "e") or by the code page's default character, or when TEXT holds a lone
// half of a surrogate pair. "" for "".
std::optional<std::string> ToCodePageExactly(std::u16string_view text, unsigned codePage);
// The same for the system's ANSI code page.
std::optional<std::string> ToAnsiExactly(std::u16string_view text);

}  // namespace platform
