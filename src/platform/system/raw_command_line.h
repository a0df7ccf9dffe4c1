// The command line the process was started with, as the system keeps it.
#pragma once

#include <string>

namespace platform {

// The raw command line (GetCommandLineA), in the ANSI code page.
std::string RawCommandLine();

}  // namespace platform
