// A JPEG reader's canvas in memory: the decoded rows packed without padding,
// and the layout the reader announced. Nothing is allocated until the reader
// asks, so an empty canvas shows that decoding stopped before the rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/formats/jpeg_reader.h"

namespace native_test {

class VectorCanvas : public platform::JpegCanvas {
 public:
  std::uint8_t* Allocate(const platform::JpegLayout& l, std::ptrdiff_t& stride) override {
    layout = l;
    const int bytes_per_pixel = l.format == platform::JpegPixels::Bgr24 ? 3 : 1;
    stride = l.width * bytes_per_pixel;
    pixels.assign(static_cast<std::size_t>(stride) * l.height, 0);
    this->stride = stride;
    return pixels.data();
  }
  const std::uint8_t* At(int x, int y) const {
    const int bytes_per_pixel = layout.format == platform::JpegPixels::Bgr24 ? 3 : 1;
    return pixels.data() + y * stride + x * bytes_per_pixel;
  }
  platform::JpegLayout layout;
  std::vector<std::uint8_t> pixels;
  std::ptrdiff_t stride = 0;
};

}  // namespace native_test
