// The lead-byte test of the system's own ANSI code page, apart from the
// rules in lead_byte.cpp, which build natively too.
#include <windows.h>

#include "platform/system/lead_byte.h"

namespace platform {

bool IsAnsiLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

}  // namespace platform
