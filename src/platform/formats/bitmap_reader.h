// Reads a Windows bitmap file's headers, colour table and pixel data, with
// every size checked against the file, and hands back a device-independent
// bitmap for the system to make into a picture. Decoding the pixels (palettes,
// bit fields, run-length compression) is left to the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

struct DeviceIndependentBitmap {
  // An info header of 40 bytes, then the three colour masks of a bit-field
  // bitmap, then the colour table as 4-byte entries: what the system's
  // bitmap calls take as their description of the pixels.
  std::vector<std::uint8_t> info;
  const std::uint8_t* bits = nullptr;  // pixel data, inside the file's bytes
  std::size_t bitsOffset = 0;          // where the pixel data starts in the file
  std::size_t bitsSize = 0;
  int width = 0;
  int height = 0;  // negative for a picture stored top-down
  int bitCount = 0;
  std::uint32_t compression = 0;
};

// nullopt for a file of 0 bytes (an empty picture). Raises EInvalidGraphic
// when the data is no bitmap the program can show, EReadError when it ends
// before the headers, colour table or pixels are complete.
std::optional<DeviceIndependentBitmap> ReadBitmapFile(const std::uint8_t* data, std::size_t size);

// The same from the first AVAILABLE bytes of a file of FILE_SIZE bytes (more
// than 0), without its pixel data: BITS stays null, and BITS_OFFSET and
// BITS_SIZE say where in the file the pixels are, checked against its size.
// Raises as ReadBitmapFile does for the whole file; nullopt when the headers
// or the colour table go on past AVAILABLE, so more of the file is needed.
std::optional<DeviceIndependentBitmap> ReadBitmapHeaders(const std::uint8_t* head, std::size_t available,
                                                         std::size_t fileSize);

}  // namespace platform
