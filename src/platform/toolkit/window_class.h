// Shared pieces of window-class registration.
#pragma once

#include <windows.h>

namespace platform {

// The program's 32 x 32 icon from its resources (id 1), or the system's.
HICON LoadProgramIcon();

}  // namespace platform
