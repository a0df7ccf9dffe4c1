#include "platform/formats/bitmap_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/bitmap_file.h"
#include "platform/system/errors.h"

namespace {

using test_files::BitmapFields;
using test_files::Bytes;

Bytes Pixels(std::size_t count, std::uint8_t value = 0x55) { return Bytes(count, value); }
// A colour table of COUNT black entries.
std::vector<std::uint32_t> Colours(std::size_t count) { return std::vector<std::uint32_t>(count, 0); }

std::uint32_t InfoWord(const platform::DeviceIndependentBitmap& dib, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, dib.info.data() + at, 4);
  return value;
}

// The message of the error a file raises, with its kind checked.
template <class Kind>
std::string ErrorOf(const Bytes& file) {
  try {
    platform::ReadBitmapFile(file.data(), file.size());
  } catch (const Kind& error) {
    return error.Message();
  } catch (const platform::Exception& other) {
    return "other kind: " + other.Message();
  }
  return "no error";
}

TEST(ReadBitmapFile, EmptyFileIsAnEmptyPicture) { EXPECT_FALSE(platform::ReadBitmapFile(nullptr, 0).has_value()); }

TEST(ReadBitmapFile, ReadsEachHeaderForm) {
  {  // 24-bit, info header, rows padded to 4 bytes: 4 * 3 = 12, two rows
    BitmapFields file;
    file.pixels = Pixels(24);
    const Bytes bytes = file.Build();
    const auto dib = platform::ReadBitmapFile(bytes.data(), bytes.size());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, 4);
    EXPECT_EQ(dib->height, 2);
    EXPECT_EQ(dib->bitCount, 24);
    EXPECT_EQ(dib->bitsSize, 24u);
    EXPECT_EQ(dib->bits, bytes.data() + bytes.size() - 24);
    EXPECT_EQ(dib->info.size(), 40u);
  }
  {  // top-down: the height stays negative
    BitmapFields file;
    file.height = -2;
    file.pixels = Pixels(24);
    const Bytes bytes = file.Build();
    const auto dib = platform::ReadBitmapFile(bytes.data(), bytes.size());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->height, -2);
  }
  {  // core header with a 3-byte colour table, 1 bit per pixel
    BitmapFields file;
    file.header_size = 12;
    file.bit_count = 1;
    file.colours = {0x000000, 0xFFFFFF};
    file.pixels = Pixels(8);
    const Bytes bytes = file.Build();
    const auto dib = platform::ReadBitmapFile(bytes.data(), bytes.size());
    ASSERT_TRUE(dib);
    ASSERT_EQ(dib->info.size(), 40u + 2 * 4);
    EXPECT_EQ(InfoWord(*dib, 0), 40u);
    EXPECT_EQ(InfoWord(*dib, 32), 2u);           // colours used
    EXPECT_EQ(InfoWord(*dib, 44), 0x00FFFFFFu);  // second entry widened to 4 bytes
  }
  {  // 8-bit with fewer colours than 256, a gap before the pixels
    BitmapFields file;
    file.bit_count = 8;
    file.colours_used = 3;
    file.colours = {0x0000FF, 0x00FF00, 0xFF0000};
    file.gap = 10;
    file.pixels = Pixels(8, 2);
    const Bytes bytes = file.Build();
    const auto dib = platform::ReadBitmapFile(bytes.data(), bytes.size());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->info.size(), 40u + 3 * 4);
    EXPECT_EQ(dib->bits[0], 2);  // the gap was skipped
  }
  {  // 16-bit bit fields: masks after a 40-byte header, and inside a 108-byte one
    for (std::uint32_t header_size : {40u, 108u}) {
      BitmapFields file;
      file.header_size = header_size;
      file.bit_count = 16;
      file.compression = 3;
      file.masks = {0xF800, 0x07E0, 0x001F};
      file.pixels = Pixels(16);
      const Bytes bytes = file.Build();
      const auto dib = platform::ReadBitmapFile(bytes.data(), bytes.size());
      ASSERT_TRUE(dib) << header_size;
      ASSERT_EQ(dib->info.size(), 52u);
      EXPECT_EQ(InfoWord(*dib, 40), 0xF800u) << header_size;
      EXPECT_EQ(InfoWord(*dib, 48), 0x001Fu) << header_size;
    }
  }
  {  // run-length compressed: the data size comes from the header
    BitmapFields file;
    file.bit_count = 8;
    file.compression = 1;
    file.colours.assign(256, 0);
    file.pixels = {4, 1, 0, 0, 4, 2, 0, 1};
    file.image_size = 8;
    const Bytes bytes = file.Build();
    const auto dib = platform::ReadBitmapFile(bytes.data(), bytes.size());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->bitsSize, 8u);
    EXPECT_EQ(InfoWord(*dib, 20), 8u);
  }
}

TEST(ReadBitmapFile, RefusedAsInvalid) {
  const std::string invalid = "ビットマップイメージが不正です";
  const struct {
    const char* label;
    BitmapFields file;
  } cases[] = {
      {"two planes", {.planes = 2, .pixels = Pixels(24)}},
      {"zero planes", {.planes = 0, .pixels = Pixels(24)}},
      {"2 bits per pixel", {.bit_count = 2, .pixels = Pixels(24)}},
      {"width 0", {.width = 0, .pixels = Pixels(24)}},
      {"negative width", {.width = -4, .pixels = Pixels(24)}},
      {"height 0", {.height = 0, .pixels = Pixels(24)}},
      {"more colours than 8 bits hold",
       {.bit_count = 8, .colours_used = 257, .colours = Colours(257), .pixels = Pixels(8)}},
      {"RLE8 at 24 bits", {.compression = 1, .pixels = Pixels(24)}},
      {"top-down RLE", {.height = -2, .bit_count = 8, .compression = 1, .colours = Colours(256), .pixels = Pixels(8)}},
      {"unknown compression", {.compression = 4, .pixels = Pixels(24)}},
      {"header size 20", {.header_size = 20, .pixels = Pixels(40)}},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf<platform::EInvalidGraphic>(c.file.Build()), invalid) << c.label;

  Bytes not_bitmap = BitmapFields{.pixels = Pixels(24)}.Build();
  not_bitmap[0] = 0xFF;
  not_bitmap[1] = 0xD8;  // a JPEG's first bytes
  EXPECT_EQ(ErrorOf<platform::EInvalidGraphic>(not_bitmap), invalid);
}

TEST(ReadBitmapFile, DataEndingEarlyIsAReadError) {
  const std::string read_error = "ストリームからの読み込みエラー";
  BitmapFields palette;
  palette.bit_count = 8;
  palette.colours.assign(256, 0x123456);
  palette.pixels = Pixels(8);
  const Bytes full = palette.Build();
  for (std::size_t cut : {std::size_t{1}, std::size_t{5}, std::size_t{13}, std::size_t{14}, std::size_t{30},
                          std::size_t{53}, std::size_t{54}, std::size_t{54 + 100}, full.size() - 1}) {
    const Bytes truncated(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(ErrorOf<platform::EReadError>(truncated), read_error) << "cut at " << cut;
  }
  // RLE data announced longer than the file holds.
  BitmapFields rle;
  rle.bit_count = 4;
  rle.compression = 2;
  rle.colours.assign(16, 0);
  rle.pixels = {0, 1};
  rle.image_size = 100;
  EXPECT_EQ(ErrorOf<platform::EReadError>(rle.Build()), read_error);
}

TEST(ReadBitmapFile, SizesBeyondMemoryAreRefusedBeforeReading) {
  // 65535 x 65535 at 24 bits would be 12 GB; the file holds 24 bytes.
  BitmapFields huge;
  huge.width = 65535;
  huge.height = 65535;
  huge.pixels = Pixels(24);
  EXPECT_EQ(ErrorOf<platform::EInvalidGraphic>(huge.Build()), "画像が大きすぎて表示できません: 65535 × 65535");
  // A width whose rows alone would overflow 32 bits of bytes: refused by the
  // pixel limit as too large, before any size is computed from it.
  BitmapFields wide;
  wide.width = 0x7FFFFFFF;
  wide.height = 1;
  wide.bit_count = 32;
  wide.pixels = Pixels(24);
  EXPECT_EQ(ErrorOf<platform::EInvalidGraphic>(wide.Build()), "画像が大きすぎて表示できません: 2147483647 × 1");
  // Under the limit, a file too short for its pixels.
  BitmapFields tall;
  tall.width = 1;
  tall.height = 100000;
  tall.pixels = Pixels(24);
  EXPECT_EQ(ErrorOf<platform::EReadError>(tall.Build()), "ストリームからの読み込みエラー");
}

}  // namespace
