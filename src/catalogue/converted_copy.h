// The picture that a registered converted copy was made from, as Windows
// notes it in the registry (converted_copy_rules.h).
#pragma once

#include <optional>
#include <string>

namespace catalogue {

// The original's path in the ANSI code page: the one that
// HKCU\Control Panel\Desktop "TranscodedImageCache" names, else the one that
// HKCU\Software\Microsoft\Internet Explorer\Desktop\General "WallpaperSource"
// names. A value names none when it is missing, of another type, empty, not
// a record (SourceInImageCache), or holds a character that the ANSI code
// page cannot write exactly: a look-alike could match a picture that was
// never chosen. Nothing when neither names one. Only reads, and never
// raises: a note that cannot be used is no reason to stop the start.
std::optional<std::string> ReadConvertedCopySource();

}  // namespace catalogue
