// Where the user's desktop picture is noted below HKEY_CURRENT_USER.
#pragma once

namespace catalogue {

inline constexpr char kDesktopKey[] = "\\Control Panel\\Desktop";
// The registered desktop picture.
inline constexpr char kWallPaperValue[] = "WallPaper";
// REG_BINARY: the original of a converted copy (Windows 8 to 11).
inline constexpr char kImageCacheValue[] = "TranscodedImageCache";

inline constexpr char kDesktopGeneralKey[] = "\\Software\\Microsoft\\Internet Explorer\\Desktop\\General";
// A string: the original of a converted copy (XP, 7).
inline constexpr char kWallpaperSourceValue[] = "WallpaperSource";

}  // namespace catalogue
