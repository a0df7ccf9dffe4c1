// Text in the system's ANSI code page, as the narrow calls (CreateFileA,
// RegSetValueExA, the program's own) take and give it. A character that the
// code page lacks becomes its default character, as the system's own
// conversion makes it.
#pragma once

#include <string>

namespace wine_test {

std::string ToAnsi(const std::wstring& text);
std::wstring FromAnsi(const std::string& text);

}  // namespace wine_test
