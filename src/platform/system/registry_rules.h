// What the registry accessor makes of a value's type and bytes: plain rules,
// apart from the calls that read them.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Results of the registry calls: the system's codes for the outcomes that
// callers tell apart, named here so that callers need no system header.
using RegistryResult = long;
inline constexpr RegistryResult kRegistrySuccess = 0;        // ERROR_SUCCESS
inline constexpr RegistryResult kRegistryNoValue = 2;        // ERROR_FILE_NOT_FOUND
inline constexpr RegistryResult kRegistryNotAString = 1630;  // ERROR_UNSUPPORTED_TYPE

// The value types that hold a string: REG_SZ and REG_EXPAND_SZ.
inline constexpr unsigned long kRegistryString = 1;
inline constexpr unsigned long kRegistryExpandString = 2;

// A string value as the program takes it, from TYPE and the SIZE bytes at
// DATA that the registry's ANSI call returned:
//   kRegistryNoValue     the value holds 0 bytes, whatever its type
//   kRegistryNotAString  it holds data of another type
//   kRegistrySuccess     TEXT holds the data up to its first zero byte, or
//                        all of it when it has none; REG_SZ and
//                        REG_EXPAND_SZ alike, taken as stored (not expanded)
// TEXT is left as it was on every result but kRegistrySuccess.
RegistryResult StringOfValue(unsigned long type, const unsigned char* data, std::size_t size, std::string& text);

}  // namespace platform
