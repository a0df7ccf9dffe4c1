// Where a JPEG's decoded rows go when the whole picture is kept: a top-down
// store of its own, described for the drawing calls. Only a display of 8
// bits a pixel or fewer needs it, where the stretch blends pixels
// (HALFTONE) and so needs every one.
#pragma once

#include "platform/formats/jpeg_reader.h"
#include "platform/pictures/memory_block.h"
#include "platform/pictures/pixel_store.h"

namespace platform {

class FullSizeCanvas : public JpegCanvas {
 public:
  // Takes the store (a memory block of its own, raising what NewPixels raises)
  // and describes it: 24-bit blue-first rows, or 8-bit rows with the
  // layout's palette.
  std::uint8_t* Allocate(const JpegLayout& layout, std::ptrdiff_t& stride) override;

  MemoryBlock block;    // the store, once allocated
  StoredPixels pixels;  // its description
};

}  // namespace platform
