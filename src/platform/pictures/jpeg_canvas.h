// Where a JPEG's decoded rows go when the whole picture is kept: a top-down
// store of its own, described for the drawing calls. Only a display of 8
// bits a pixel or fewer needs it, where the stretch blends pixels
// (HALFTONE) and so needs every one. Besides, the description of a
// bitmap in a JPEG layout's format, which the box uses too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/formats/jpeg_reader.h"
#include "platform/pictures/memory_block.h"
#include "platform/pictures/pixel_store.h"

namespace platform {

// A top-down WIDTH x HEIGHT bitmap in LAYOUT's format: 24-bit blue-first
// rows, or 8-bit rows with the layout's palette.
struct JpegBitmapFormat {
  std::vector<std::uint8_t> info;  // header and colour table
  int bitCount = 0;
  std::size_t stride = 0;  // bytes a row, padded to 4
};
JpegBitmapFormat DescribeJpegBitmap(const JpegLayout& layout, int width, int height);

class FullSizeCanvas : public JpegCanvas {
 public:
  // Takes the store (a memory block of its own, raising what NewPixels raises)
  // and describes it (DescribeJpegBitmap).
  std::uint8_t* Allocate(const JpegLayout& layout, std::ptrdiff_t& stride) override;

  MemoryBlock block;    // the store, once allocated
  StoredPixels pixels;  // its description
};

}  // namespace platform
