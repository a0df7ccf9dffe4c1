#include "platform/bitmap_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A bitmap file built field by field, so each case can spoil one field.
struct BitmapFile {
  std::uint32_t headerSize = 40;
  std::int32_t width = 4, height = 2;
  std::uint16_t planes = 1, bitCount = 24;
  std::uint32_t compression = 0, imageSize = 0, colorsUsed = 0;
  std::vector<std::uint32_t> colours;  // written as 4 bytes each (3 for a core header)
  std::vector<std::uint32_t> masks;    // after a 40-byte header
  std::size_t gap = 0;                 // bytes between the colour table and the pixels
  std::int64_t pixelOffset = -1;       // -1: where the pixels really start
  Bytes pixels;

  Bytes Build() const {
    Bytes info;
    Put(info, headerSize, 4);
    if (headerSize == 12) {
      Put(info, static_cast<std::uint32_t>(width), 2);
      Put(info, static_cast<std::uint32_t>(height), 2);
      Put(info, planes, 2);
      Put(info, bitCount, 2);
    } else {
      Put(info, static_cast<std::uint32_t>(width), 4);
      Put(info, static_cast<std::uint32_t>(height), 4);
      Put(info, planes, 2);
      Put(info, bitCount, 2);
      Put(info, compression, 4);
      Put(info, imageSize, 4);
      Put(info, 2835, 4);
      Put(info, 2835, 4);
      Put(info, colorsUsed, 4);
      Put(info, 0, 4);
      while (info.size() < headerSize) info.push_back(0);
    }
    for (auto mask : masks) Put(info, mask, 4);
    for (auto colour : colours) Put(info, colour, headerSize == 12 ? 3 : 4);
    const std::size_t offset = 14 + info.size() + gap;
    Bytes file = {'B', 'M'};
    Put(file, static_cast<std::uint32_t>(offset + pixels.size()), 4);
    Put(file, 0, 4);
    Put(file, static_cast<std::uint32_t>(pixelOffset < 0 ? offset : pixelOffset), 4);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), gap, 0xEE);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
  }
};

Bytes Pixels(std::size_t count, std::uint8_t value = 0x55) { return Bytes(count, value); }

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

TEST(ReadBitmapFile, EmptyFileIsAnEmptyPicture) {
  EXPECT_FALSE(platform::ReadBitmapFile(nullptr, 0).has_value());
}

TEST(ReadBitmapFile, ReadsEachHeaderForm) {
  {  // 24-bit, info header, rows padded to 4 bytes: 4 * 3 = 12, two rows
    BitmapFile file;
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
    BitmapFile file;
    file.height = -2;
    file.pixels = Pixels(24);
    const Bytes bytes = file.Build();
    const auto dib = platform::ReadBitmapFile(bytes.data(), bytes.size());
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->height, -2);
  }
  {  // core header with a 3-byte colour table, 1 bit per pixel
    BitmapFile file;
    file.headerSize = 12;
    file.bitCount = 1;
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
    BitmapFile file;
    file.bitCount = 8;
    file.colorsUsed = 3;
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
    for (std::uint32_t headerSize : {40u, 108u}) {
      BitmapFile file;
      file.headerSize = headerSize;
      file.bitCount = 16;
      file.compression = 3;
      if (headerSize == 40) file.masks = {0xF800, 0x07E0, 0x001F};
      file.pixels = Pixels(16);
      Bytes bytes = file.Build();
      if (headerSize == 108) {
        for (int i = 0; i < 3; ++i) {
          const std::uint32_t mask[] = {0xF800, 0x07E0, 0x001F};
          std::memcpy(bytes.data() + 14 + 40 + 4 * i, &mask[i], 4);
        }
      }
      const auto dib = platform::ReadBitmapFile(bytes.data(), bytes.size());
      ASSERT_TRUE(dib) << headerSize;
      ASSERT_EQ(dib->info.size(), 52u);
      EXPECT_EQ(InfoWord(*dib, 40), 0xF800u) << headerSize;
      EXPECT_EQ(InfoWord(*dib, 48), 0x001Fu) << headerSize;
    }
  }
  {  // run-length compressed: the data size comes from the header
    BitmapFile file;
    file.bitCount = 8;
    file.compression = 1;
    file.colours.assign(256, 0);
    file.pixels = {4, 1, 0, 0, 4, 2, 0, 1};
    file.imageSize = 8;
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
    BitmapFile file;
  } cases[] = {
      {"two planes", [] { BitmapFile f; f.planes = 2; f.pixels = Pixels(24); return f; }()},
      {"zero planes", [] { BitmapFile f; f.planes = 0; f.pixels = Pixels(24); return f; }()},
      {"2 bits per pixel", [] { BitmapFile f; f.bitCount = 2; f.pixels = Pixels(24); return f; }()},
      {"width 0", [] { BitmapFile f; f.width = 0; f.pixels = Pixels(24); return f; }()},
      {"negative width", [] { BitmapFile f; f.width = -4; f.pixels = Pixels(24); return f; }()},
      {"height 0", [] { BitmapFile f; f.height = 0; f.pixels = Pixels(24); return f; }()},
      {"more colours than 8 bits hold",
       [] { BitmapFile f; f.bitCount = 8; f.colorsUsed = 257; f.colours.assign(257, 0); f.pixels = Pixels(8); return f; }()},
      {"RLE8 at 24 bits", [] { BitmapFile f; f.compression = 1; f.pixels = Pixels(24); return f; }()},
      {"top-down RLE", [] { BitmapFile f; f.bitCount = 8; f.compression = 1; f.height = -2; f.colours.assign(256, 0); f.pixels = Pixels(8); return f; }()},
      {"unknown compression", [] { BitmapFile f; f.compression = 4; f.pixels = Pixels(24); return f; }()},
      {"header size 20", [] { BitmapFile f; f.headerSize = 20; f.pixels = Pixels(40); return f; }()},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf<platform::EInvalidGraphic>(c.file.Build()), invalid) << c.label;

  Bytes notBitmap = BitmapFile{.pixels = Pixels(24)}.Build();
  notBitmap[0] = 0xFF;
  notBitmap[1] = 0xD8;  // a JPEG's first bytes
  EXPECT_EQ(ErrorOf<platform::EInvalidGraphic>(notBitmap), invalid);
}

TEST(ReadBitmapFile, DataEndingEarlyIsAReadError) {
  const std::string readError = "ストリームからの読み込みエラー";
  BitmapFile palette;
  palette.bitCount = 8;
  palette.colours.assign(256, 0x123456);
  palette.pixels = Pixels(8);
  const Bytes full = palette.Build();
  for (std::size_t cut : {std::size_t{1}, std::size_t{5}, std::size_t{13}, std::size_t{14}, std::size_t{30},
                          std::size_t{53}, std::size_t{54}, std::size_t{54 + 100}, full.size() - 1}) {
    const Bytes truncated(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(ErrorOf<platform::EReadError>(truncated), readError) << "cut at " << cut;
  }
  // RLE data announced longer than the file holds.
  BitmapFile rle;
  rle.bitCount = 4;
  rle.compression = 2;
  rle.colours.assign(16, 0);
  rle.pixels = {0, 1};
  rle.imageSize = 100;
  EXPECT_EQ(ErrorOf<platform::EReadError>(rle.Build()), readError);
}

TEST(ReadBitmapFile, SizesBeyondMemoryAreRefusedBeforeReading) {
  // 65535 x 65535 at 24 bits would be 12 GB; the file holds 24 bytes.
  BitmapFile huge;
  huge.width = 65535;
  huge.height = 65535;
  huge.pixels = Pixels(24);
  EXPECT_EQ(ErrorOf<platform::EInvalidGraphic>(huge.Build()), "画像が大きすぎて表示できません: 65535 × 65535");
  // Width x height x bits overflowing 32 bits, but under the pixel limit
  // per side: the file is too short, which is found without overflow.
  BitmapFile wide;
  wide.width = 0x7FFFFFFF;
  wide.height = 1;
  wide.bitCount = 32;
  wide.pixels = Pixels(24);
  EXPECT_NE(ErrorOf<platform::EInvalidGraphic>(wide.Build()), "no error");
  BitmapFile tall;
  tall.width = 1;
  tall.height = 100000;
  tall.pixels = Pixels(24);
  EXPECT_EQ(ErrorOf<platform::EReadError>(tall.Build()), "ストリームからの読み込みエラー");
}

}  // namespace
