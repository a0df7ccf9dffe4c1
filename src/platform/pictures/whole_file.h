// A picture file read into memory in one go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file (name in the system's ANSI code page), letting others
// read but not write it meanwhile, and closes it before returning. Raises
// EFOpenError with the system's description when it cannot be opened,
// EInvalidGraphic when it is larger than 1 GiB, EReadError when reading fails.
// A file that shrinks meanwhile gives the bytes there were.
Bytes ReadWholeFile(const std::string& path);

}  // namespace platform
