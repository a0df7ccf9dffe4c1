// State of another process that no window shows, read from its memory.
#pragma once

#include <windows.h>

#include <string>

namespace wine_test {

// The current directory of the 64-bit process PROCESS_ID as the process
// itself keeps it (its process parameters' CurrentDirectory.DosPath, which
// ends in a backslash). Empty, with the reason in WHY, when it cannot be
// read.
std::wstring CurrentDirectoryOf(DWORD process_id, std::string* why = nullptr);

}  // namespace wine_test
