#include "platform/system/desktop_picture.h"

#include <windows.h>

namespace platform {

static_assert(static_cast<UINT>(DesktopUpdate::kStored) == SPIF_UPDATEINIFILE);
static_assert(static_cast<UINT>(DesktopUpdate::kTemporary) == SPIF_SENDCHANGE);

void SetDeskWallpaper(const std::string& path, DesktopUpdate update) {
  // The call takes a non-const pointer; it only reads the string.
  std::string buffer = path;
  SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, buffer.data(), static_cast<UINT>(update));
}

}  // namespace platform
