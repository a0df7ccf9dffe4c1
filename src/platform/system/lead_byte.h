// Walking 8-bit strings in a double-byte ANSI code page, where the second
// byte of a character may look like a "\", ":" or "." and is never one.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

// Whether a byte opens a double-byte character. The program passes
// IsAnsiLeadByte; tests pass a fixed code page's table.
using LeadByteTest = bool (*)(unsigned char);

// The system's ANSI code page (IsDBCSLeadByte). Defined by the Windows build
// only (ansi_lead_byte.cpp).
bool IsAnsiLeadByte(unsigned char byte);

// Start offsets of the characters of TEXT, a double-byte character counting
// as one. A lead byte at the very end stands alone.
std::vector<std::size_t> CharacterStarts(std::string_view text, LeadByteTest isLeadByte);

}  // namespace platform
