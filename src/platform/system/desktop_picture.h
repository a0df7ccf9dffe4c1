// The desktop picture, set through the system-parameters call with the
// ANSI entry point: the path travels in the system's ANSI code page.
#pragma once

#include <string>

namespace platform {

// The update flags of the desktop-picture call, the system's own values
// (desktop_picture.cpp binds them to SPIF_UPDATEINIFILE and
// SPIF_SENDCHANGE).
enum class DesktopUpdate : unsigned {
  kStored = 1,     // written to the user profile, not announced
  kTemporary = 2,  // announced, not written to the user profile
};

// SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, update). The result is
// not examined: the system shows what it could set.
void SetDeskWallpaper(const std::string& path, DesktopUpdate update);

}  // namespace platform
