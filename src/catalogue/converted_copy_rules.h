// Converted copies of the desktop picture. Windows keeps some chosen pictures
// as a copy in the user's profile and registers the copy as the desktop
// picture; the picture the user chose is noted beside it. These rules say
// which registered names are such copies and read the note's data; they do
// not touch the registry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/match.h"
#include "platform/system/lead_byte.h"

namespace catalogue {

// Whether FILE_PART names a converted copy: "TranscodedWallpaper" (Windows 8
// to 11), "TranscodedWallpaper.jpg" (7) or "Wallpaper1.bmp" (XP), compared by
// the rule that entries are compared by (EntryMatchesFilePart).
bool IsConvertedCopyName(const std::string& filePart);

// The original's path in the data of the "TranscodedImageCache" value: the
// UTF-16LE text after a 24-byte header, up to its first NUL character or the
// end of the data. Nothing when the data is shorter than 26 bytes or of odd
// length (it holds no such record), or when the text is empty.
std::optional<std::u16string> SourceInImageCache(const std::vector<unsigned char>& data);

// The names an original's PATH gives, taken from the text alone: the
// original may be gone, so nothing is looked for on disk.
RegisteredName NamesInPath(const std::string& path, platform::LeadByteTest isLeadByte);

}  // namespace catalogue
