// UTF-16LE text in raw bytes, as the registry and records of the system hold
// it.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The text of SIZE bytes at BYTES up to its first NUL character, or all of
// it when it has none. An odd last byte is no character and is left out.
std::u16string Utf16LeText(const unsigned char* bytes, std::size_t size);

}  // namespace platform
