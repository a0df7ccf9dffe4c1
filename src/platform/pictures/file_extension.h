// The extension of a file path, as the picture loader looks it up.
#pragma once

#include <string>

#include "platform/system/lead_byte.h"

namespace platform {

// The text after the last "." of the path, unless a "\" or ":" follows that
// dot; otherwise "". The second byte of a double-byte character is never a
// separator or a dot.
std::string FileExtension(const std::string& path, LeadByteTest isLeadByte);

// Letter case folded the way extension lookups ignore it (ASCII letters only).
std::string LowerAscii(std::string text);

}  // namespace platform
