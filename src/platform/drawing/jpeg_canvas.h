// Where a JPEG's decoded rows go when the whole picture is kept: a top-down
// store of its own, described for the drawing calls. Only a display of
// fewer than 8 bits a pixel needs it, where the stretch blends the 8-bit
// picture's pixels (HALFTONE) and so needs every one; from 8 bits up the
// box takes its pixels from the rows (jpeg_box.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/drawing/pixel_store.h"
#include "platform/formats/jpeg_reader.h"
#include "platform/system/memory_block.h"

namespace platform {

class FullSizeCanvas : public JpegCanvas {
 public:
  // Takes the store (a memory block of its own, raising what NewPixels raises)
  // and describes it (DescribeJpegBitmap).
  std::uint8_t* Allocate(const JpegLayout& layout, std::ptrdiff_t& stride) override;

  MemoryBlock block;    // the store, once allocated
  StoredPixels pixels;  // its description
};

}  // namespace platform
