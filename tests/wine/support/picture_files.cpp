/*
 * Makes bitmap and JPEG files in memory whose picture is four coloured quadrants. QuadrantColour
 * decides the colour of each pixel for both formats, so a test can ask it what to expect at a
 * point. BitmapFile first places the colours in a table if the depth has one, then encodes the
 * rows in stored order, and last fills in the header fields that describe them. JpegFile only
 * collects samples and leaves the encoding to the shared JPEG code.
 */
#include "support/picture_files.h"

#include <algorithm>
#include <vector>

#include "common/bitmap_file.h"
#include "common/jpeg_file.h"

namespace wine_test {

using test_files::PutLittleEndian;

// Y counts from the top of the picture, however the file stores its rows. An odd size gives the
// extra column or row to the right or bottom: at width 5, x 0 and 1 are left and 2 to 4 are right.
COLORREF QuadrantColour(const Quadrants& q, int width, int height, int x, int y) {
  const bool left = x < width / 2, top = y < height / 2;
  return top ? (left ? q.top_left : q.top_right) : (left ? q.bottom_left : q.bottom_right);
}

namespace {

// The picture's distinct colours, in quadrant order.
std::vector<COLORREF> DistinctColours(const Quadrants& q) {
  std::vector<COLORREF> colours;
  for (COLORREF c : {q.top_left, q.top_right, q.bottom_left, q.bottom_right})
    if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  return colours;
}

// Where the K-th distinct colour sits in a table of SIZE entries: scattered,
// so that a table read from the wrong place or in the wrong order shows.
int PaletteIndex(int k, int size) {
  // Two entries hold just two colours, swapped: 0 goes to 1 and 1 to 0. A table of 16 gives the
  // places 13, 2, 9 and 7, one of 256 gives 253, 2, 129 and 7. From 14 entries up the four places
  // are always distinct; some smaller tables make them collide.
  if (size == 2) return 1 - k;
  const int spots[4] = {size - 3, 2, size / 2 + 1, 7};
  return spots[k];
}

// A colour channel (0-255) scaled into MASK's bits.
std::uint32_t IntoMask(int channel, std::uint32_t mask) {
  // Without a set bit the search below would never end.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const std::uint32_t max = mask >> shift;
  // Adding 127 rounds to the nearest step. For mask 0x07E0 the shift is 5 and max is 63, so
  // channel 128 gives (8064 + 127) / 255 = 32, stored as 0x0400. The mask's bits must be
  // contiguous.
  return ((static_cast<std::uint32_t>(channel) * max + 127) / 255) << shift;
}

std::uint32_t PackBitFields(COLORREF c, const std::uint32_t masks[3]) {
  return IntoMask(GetRValue(c), masks[0]) | IntoMask(GetGValue(c), masks[1]) | IntoMask(GetBValue(c), masks[2]);
}

// A colour as a colour table holds it: 0x00RRGGBB.
std::uint32_t TableEntry(COLORREF c) {
  // COLORREF has red in the low byte, so red and blue change places: RGB(255, 128, 0) is
  // 0x000080FF there and 0x00FF8000 here.
  return static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

// One stored row of a run-length picture: the left half in absolute mode,
// the right half as encoded runs, then end of line.
void RleRow(Bytes& out, int bits, int half, int left, int right) {
  // HALF must be 3 to 255: it is written as one byte, and after a zero byte the values 0, 1 and 2
  // are escapes, not counts of absolute pixels. A row covers 2 * HALF pixels, so an odd width
  // leaves its last pixel unwritten.
  auto put = [&](std::uint32_t value) { PutLittleEndian(out, value, 1); };
  if (bits == 8) {
    put(0);
    put(static_cast<std::uint32_t>(half));
    for (int i = 0; i < half; ++i) put(static_cast<std::uint32_t>(left));
    if (half % 2) put(0);  // absolute runs end on a word boundary
    for (int done = 0; done < half;) {
      const int run = std::min(255, half - done);
      put(static_cast<std::uint32_t>(run));
      put(static_cast<std::uint32_t>(right));
      done += run;
    }
  } else {
    put(0);
    put(static_cast<std::uint32_t>(half));
    // Two pixels share a byte, but the count above is in pixels and the padding goes by bytes.
    // Half 5 gives 00 05, three bytes of left pixels, a 00 to pad, then 05 and one byte of right
    // pixels.
    const int packed = (half + 1) / 2;
    for (int i = 0; i < packed; ++i) put(static_cast<std::uint32_t>(left << 4 | left));
    if (packed % 2) put(0);
    for (int done = 0; done < half;) {
      const int run = std::min(254, half - done);
      put(static_cast<std::uint32_t>(run));
      put(static_cast<std::uint32_t>(right << 4 | right));
      done += run;
    }
  }
  put(0);
  put(0);
}

}  // namespace

Bytes BitmapFile(int width, int height, const Quadrants& q, const BitmapLayout& layout) {
  using Header = BitmapLayout::Header;
  using Compression = BitmapLayout::Compression;
  const int bits = layout.bits;
  const bool core = layout.header == Header::kCore;
  const bool bit_fields = layout.compression == Compression::kBitFields;
  const bool rle = layout.compression == Compression::kRle;

  // Colour table: the picture's colours at scattered places, dark grey around.
  const std::vector<COLORREF> colours = DistinctColours(q);
  // A table_size of 0 stands for the full table of the depth, 16 entries at 4 bits; above 8 bits
  // there is no table.
  const int table = bits <= 8 ? (layout.table_size ? layout.table_size : 1 << bits) : 0;
  std::vector<COLORREF> palette(static_cast<std::size_t>(table), RGB(64, 64, 64));
  auto index_of = [&](COLORREF c) {
    const auto k = std::find(colours.begin(), colours.end(), c) - colours.begin();
    return PaletteIndex(static_cast<int>(k), table);
  };
  for (std::size_t k = 0; k < colours.size() && table; ++k)
    palette[static_cast<std::size_t>(PaletteIndex(static_cast<int>(k), table))] = colours[k];

  // Pixels, in stored row order.
  Bytes pixels;
  // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 *
  // 4 = 16 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  for (int stored = 0; stored < height; ++stored) {
    const int y = layout.top_down ? stored : height - 1 - stored;
    if (rle) {
      // Each half of a row is one colour, so its first and last pixels tell all that RleRow needs.
      RleRow(pixels, bits, width / 2, index_of(QuadrantColour(q, width, height, 0, y)),
             index_of(QuadrantColour(q, width, height, width - 1, y)));
      continue;
    }
    Bytes row(stride, 0);
    for (int x = 0; x < width; ++x) {
      const COLORREF c = QuadrantColour(q, width, height, x, y);
      const std::size_t bit = static_cast<std::size_t>(x) * bits;
      switch (bits) {
        case 1:
        case 4:
        case 8:
          // The leftmost pixel takes the highest bits: at 4 bits, x 0 is shifted by 4 and x 1 by 0
          // within the same byte. The |= keeps the neighbours already there, which relies on the
          // row starting as zeros.
          row[bit / 8] |= static_cast<std::uint8_t>(index_of(c) << (8 - bits - bit % 8));
          break;
        case 16: {
          // Without masks, 16 bits mean five per channel with the top bit unused: RGB(255, 128, 0)
          // becomes 31 << 10 | 16 << 5 = 0x7E00.
          const std::uint32_t v = bit_fields ? PackBitFields(c, layout.masks)
                                             : (GetRValue(c) >> 3) << 10 | (GetGValue(c) >> 3) << 5 | GetBValue(c) >> 3;
          row[bit / 8] = static_cast<std::uint8_t>(v);
          row[bit / 8 + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        }
        case 24:
          row[bit / 8] = GetBValue(c);
          row[bit / 8 + 1] = GetGValue(c);
          row[bit / 8 + 2] = GetRValue(c);
          break;
        case 32: {
          const std::uint32_t v =
              bit_fields ? PackBitFields(c, layout.masks)
                         : static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
          for (int i = 0; i < 4; ++i) row[bit / 8 + i] = static_cast<std::uint8_t>(v >> (8 * i));
          break;
        }
      }
    }
    pixels.insert(pixels.end(), row.begin(), row.end());
  }
  if (rle) {
    // Each row ended in 00 00, so changing the last byte to 1 gives the end mark 00 01. This needs
    // at least one row.
    pixels.pop_back();  // the last end of line becomes the end of the picture
    pixels.push_back(1);
  }

  test_files::BitmapFields file;
  file.header_size = core ? 12 : layout.header == Header::kInfo ? 40 : layout.header == Header::kV4 ? 108 : 124;
  file.width = width;
  // A core header has no room for a sign: its rows are stored bottom-up.
  file.height = layout.top_down && !core ? -height : height;
  file.bit_count = static_cast<std::uint16_t>(bits);
  file.compression = rle ? (bits == 8 ? BI_RLE8 : BI_RLE4) : bit_fields ? BI_BITFIELDS : BI_RGB;
  file.image_size = static_cast<std::uint32_t>(pixels.size());
  // The layout's own number goes in, not the length of the table: 0 tells a reader that the table
  // is full.
  file.colours_used = static_cast<std::uint32_t>(layout.table_size);
  if (bit_fields) file.masks.assign(std::begin(layout.masks), std::end(layout.masks));
  if (layout.header == Header::kV4 || layout.header == Header::kV5) file.colour_space = 0x73524742;  // 'sRGB'
  if (layout.header == Header::kV5) file.intent = 4;                                                 // LCS_GM_IMAGES
  for (COLORREF c : palette) file.colours.push_back(TableEntry(c));
  file.pixels = std::move(pixels);
  return file.Build();
}

Bytes JpegFile(int width, int height, const Quadrants& q, JpegKind kind) {
  const bool grey = kind == JpegKind::kGrayscale;
  test_files::JpegSamples picture{width, height, grey ? test_files::JpegColours::kGrey : test_files::JpegColours::kRgb};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = QuadrantColour(q, width, height, x, y);
      // A grey picture takes the red channel alone, so its quadrants should be true greys:
      // RGB(200, 0, 0) would be stored as 200 just like RGB(200, 200, 200).
      picture.samples.push_back(GetRValue(c));
      if (!grey) {
        picture.samples.push_back(GetGValue(c));
        picture.samples.push_back(GetBValue(c));
      }
    }
  }
  return test_files::EncodeJpeg(picture, kind == JpegKind::kProgressive);
}

}  // namespace wine_test
