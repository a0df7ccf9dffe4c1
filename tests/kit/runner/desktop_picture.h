// The current desktop picture (SPI_GETDESKWALLPAPER). Wine keeps in each
// process the value that process read first, so the runner, which reads it
// before every group, asks a fresh copy of itself each time: started with
// kReaderSwitch, it writes the value to its output as UTF-16 and ends.
#pragma once

#include <string>

namespace runner {

inline constexpr wchar_t kReaderSwitch[] = L"--print-current-desktop-picture";

// Serves as the reader when this process was started as one (never
// returns then); otherwise returns at once.
void ServeAsDesktopPictureReaderIfAsked();

// The current picture as a fresh process reads it (tried three times).
// False when the reader failed each time, with the last reason in WHY.
bool ReadCurrentDesktopPicture(std::wstring& picture, std::string& why);

// Sets the current picture to PICTURE without storing it (no flags), as
// the group found it: the stored one is the registry's, put back before.
bool PutBackCurrentDesktopPicture(const std::wstring& picture);

}  // namespace runner
