#include "platform/toolkit/window_class.h"

namespace platform {

HICON LoadProgramIcon() {
  if (HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1))) return icon;
  return LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace platform
