// The bitmap that a JPEG's decoded rows make, described for the drawing
// calls: the whole picture's or the box's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/formats/jpeg_reader.h"

namespace platform {

// A top-down WIDTH x HEIGHT bitmap in LAYOUT's format: 24-bit blue-first
// rows, or 8-bit rows with the layout's palette.
struct JpegBitmapFormat {
  std::vector<std::uint8_t> info;  // header and colour table
  int bitCount = 0;
  std::size_t stride = 0;  // bytes a row, padded to 4
};
JpegBitmapFormat DescribeJpegBitmap(const JpegLayout& layout, int width, int height);

}  // namespace platform
