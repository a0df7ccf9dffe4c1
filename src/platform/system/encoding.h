// Conversions between the program's UTF-8 texts, the system's ANSI code page
// (names from the file system and the registry) and UTF-16 for display.
#pragma once

#include <string>

namespace platform {

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
// From the system's ANSI code page, for names put into messages.
std::string AnsiToUtf8(const std::string& text);

}  // namespace platform
