// What the program asks of Windows about itself: its folder and its major
// version, through the ANSI entry points.
#pragma once

#include <array>

namespace platform {

// GetWindowsDirectoryA into a zeroed 256-byte buffer, told it holds 255
// characters. The result is not examined: a failed query leaves the buffer
// empty, and the folder the program then lists is whatever that names.
std::array<char, 256> WindowsDirectoryBuffer();

// GetVersionExA on a record of size 148: dwMajorVersion. The result is not
// examined: a failed query leaves 0, which the rules read as an old system.
int OsMajorVersion();

}  // namespace platform
