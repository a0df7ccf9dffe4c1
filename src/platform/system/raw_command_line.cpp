#include "platform/system/raw_command_line.h"

#include <windows.h>

namespace platform {

std::string RawCommandLine() {
  const char* line = GetCommandLineA();
  return line ? line : "";
}

}  // namespace platform
