/*
 * Allocates the store for a whole picture and describes it in pixels, whose bits point into block
 * and so are good only while block holds that memory.
 */
#include "platform/drawing/jpeg_canvas.h"

#include <utility>

#include "platform/drawing/jpeg_format.h"

namespace platform {

std::uint8_t* FullSizeCanvas::Allocate(const JpegLayout& layout, std::ptrdiff_t& stride) {
  JpegBitmapFormat format = DescribeJpegBitmap(layout, layout.width, layout.height);
  block = NewPixels(format.stride * static_cast<std::size_t>(layout.height));
  // Positive, because the rows run top-down from the store's start.
  stride = static_cast<std::ptrdiff_t>(format.stride);
  pixels.info = std::move(format.info);
  pixels.bits = block.Data();
  pixels.width = layout.width;
  pixels.height = layout.height;
  pixels.bitCount = format.bitCount;
  return block.Data();
}

}  // namespace platform
