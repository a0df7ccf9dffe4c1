// Picture files whose colours a case can check on the screen: bitmaps in
// every storage layout and JPEG pictures, in four quadrants of one colour
// each. Written byte by byte with the shared writers of tests/common.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/bytes.h"

namespace wine_test {

using test_files::Bytes;

// A picture in four quadrants, one colour each: a mirrored, upside-down or
// wrongly coloured picture shows in the box as a quadrant in the wrong place.
struct Quadrants {
  COLORREF top_left, top_right, bottom_left, bottom_right;
};
inline Quadrants Uniform(COLORREF colour) { return {colour, colour, colour, colour}; }

// The colours most cases draw their pictures in: each channel at full
// strength or none, so that they stay apart through JPEG's rounding.
inline constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                          kYellow = RGB(255, 255, 0);
inline constexpr Quadrants kFourColours = {kRed, kGreen, kBlue, kYellow};
// Four greys apart from each other, for a grey-scale JPEG picture.
inline constexpr Quadrants kGreys = {RGB(20, 20, 20), RGB(90, 90, 90), RGB(160, 160, 160), RGB(230, 230, 230)};

// The colour at (X, Y) of a WIDTH x HEIGHT picture in QUADRANTS.
COLORREF QuadrantColour(const Quadrants& quadrants, int width, int height, int x, int y);

// How a bitmap file stores its pixels.
struct BitmapLayout {
  enum class Header { kCore, kInfo, kV4, kV5 };  // 12, 40, 108 and 124 bytes
  enum class Compression { kNone, kRle, kBitFields };
  int bits = 24;
  Header header = Header::kInfo;
  Compression compression = Compression::kNone;
  bool top_down = false;
  // Red, green and blue masks of a bit-field picture.
  std::uint32_t masks[3] = {};
  // Entries of a palette picture's colour table (biClrUsed); 0 for all
  // 2^bits. The picture's colours sit at scattered indexes, the rest of the
  // table is dark grey.
  int table_size = 0;
};

// A bitmap file of WIDTH x HEIGHT (both even, unless the picture is
// Uniform) in the four colours. A palette of 2 entries holds two colours
// only: QUADRANTS may use no more.
Bytes BitmapFile(int width, int height, const Quadrants& quadrants, const BitmapLayout& layout = {});

// A JPEG file made with libjpeg at quality 95. For clean colours in the box,
// keep the quadrants' sizes multiples of 16 (whole blocks, also for the
// colour planes, which are sampled at half resolution).
enum class JpegKind { kBaseline, kProgressive, kGrayscale };
Bytes JpegFile(int width, int height, const Quadrants& quadrants, JpegKind kind = JpegKind::kBaseline);

}  // namespace wine_test
