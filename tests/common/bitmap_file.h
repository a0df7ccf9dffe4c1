// Bitmap files written field by field, for the native reader tests and for
// the pictures the Wine tests show in the program. Every field is written
// exactly as given, so a case can spoil any one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/bytes.h"

namespace test_files {

struct BitmapFields {
  std::uint32_t header_size = 40;  // 12 (core), 40 (info), 108 (V4), 124 (V5), or any other
  std::int32_t width = 4;
  std::int32_t height = 2;  // negative: top-down
  std::uint16_t planes = 1;
  std::uint16_t bit_count = 24;
  std::uint32_t compression = 0;  // BI_RGB 0, BI_RLE8 1, BI_RLE4 2, BI_BITFIELDS 3
  std::uint32_t image_size = 0;
  std::uint32_t pixels_per_metre = 2835;  // 72 dots per inch, both ways
  std::uint32_t colours_used = 0;
  // Written right after the first 40 bytes of the header: after an info
  // header (where bit-field pictures keep their masks) or inside a V4 or V5
  // header (red, green, blue and alpha masks).
  std::vector<std::uint32_t> masks{};
  std::uint32_t colour_space = 0;  // a V4 or V5 header's colour space type
  std::uint32_t intent = 0;        // a V5 header's rendering intent
  // The colour table as 0x00RRGGBB: 4 bytes an entry (blue, green, red, 0),
  // 3 (blue, green, red) after a core header.
  std::vector<std::uint32_t> colours{};
  std::size_t gap = 0;             // bytes between the colour table and the pixels
  std::int64_t pixel_offset = -1;  // -1: where the pixels really start
  Bytes pixels{};

  // The file: file header, bitmap header, colour table, gap, pixels.
  Bytes Build() const;
};

}  // namespace test_files
