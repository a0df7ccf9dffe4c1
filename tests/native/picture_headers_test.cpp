// The headers that the icon and metafile pictures take their layout from,
// read from bytes alone: the icon directory's first image and the placeable
// metafile header's size, and the files that are refused before the system
// is asked to make anything of them.
#include <gtest/gtest.h>

#include <string>

#include "common/bytes.h"
#include "platform/formats/icon_directory.h"
#include "platform/formats/metafile_header.h"
#include "platform/system/errors.h"

namespace {

using test_files::Bytes;
using test_files::PutLittleEndian;

// Each reader has one text for all its refusals, so the tests can tell that a file was refused but
// not for which reason.
constexpr char kInvalidIcon[] = "アイコンイメージが不正です";
constexpr char kInvalidMetafile[] = "メタファイルが不正です";

// An icon file: the directory with one entry, then SIZE bytes of image.
struct IconLayout {
  // The defaults make a valid file: 6 bytes of directory and a 16-byte entry put the image at 22,
  // and 22 + 40 = 62 is the end. A case names only the fields it changes.
  std::uint16_t reserved = 0, type = 1, count = 1;
  std::uint8_t width = 32, height = 32;
  std::uint32_t size = 40, offset = 22;
  std::size_t fileSize = 62;
};
// Writes the fields in file order and checks none of them, so that broken files can be built too.
Bytes IconFile(const IconLayout& layout) {
  Bytes bytes;
  PutLittleEndian(bytes, layout.reserved, 2);
  PutLittleEndian(bytes, layout.type, 2);
  PutLittleEndian(bytes, layout.count, 2);
  bytes.push_back(layout.width);
  bytes.push_back(layout.height);
  PutLittleEndian(bytes, 0, 2);  // colours, reserved
  PutLittleEndian(bytes, 1, 2);  // planes
  PutLittleEndian(bytes, 32, 2);
  PutLittleEndian(bytes, layout.size, 4);
  PutLittleEndian(bytes, layout.offset, 4);
  // Pads or cuts: 62 adds 40 filler bytes behind the 22 written so far, while 21 takes the last
  // byte off the entry.
  bytes.resize(layout.fileSize, 0xAA);
  return bytes;
}

// A placeable metafile header with the bounding box and units per inch
// given, then RECORDS bytes.
Bytes PlaceableFile(int left, int top, int right, int bottom, std::uint16_t inch, std::size_t records = 18,
                    std::uint32_t key = 0x9AC6CDD7) {
  Bytes bytes;
  PutLittleEndian(bytes, key, 4);
  PutLittleEndian(bytes, 0, 2);  // handle
  // The cast keeps the low 16 bits: -100 is stored as 0xFF9C, which is -100 again when read as a
  // signed word.
  for (int value : {left, top, right, bottom}) PutLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
  PutLittleEndian(bytes, inch, 2);
  PutLittleEndian(bytes, 0, 4);  // reserved
  // Left at 0 whatever the other fields hold; the size cases below are accepted with it.
  PutLittleEndian(bytes, 0, 2);  // checksum
  bytes.resize(bytes.size() + records, 0);
  return bytes;
}

// Gives the text of the refusal, or "accepted", which equals neither error text, so a file taken
// by mistake fails the comparison and shows why.
template <class Read>
std::string InvalidGraphicOf(const Bytes& file, Read read) {
  try {
    read(file);
  } catch (const platform::EInvalidGraphic& error) {
    return error.Message();
  }
  return "accepted";
}

TEST(IconDirectory, FirstImageWithItsPlaceAndSize) {
  // In the gap case the image covers bytes 50 to 57 of 62, so bytes left over before or behind it
  // are no reason to refuse a file.
  const struct {
    const char* label;
    IconLayout layout;
    int width, height;
  } cases[] = {
      {"32 x 32", {}, 32, 32},
      {"0 in the directory stands for 256", {.width = 0, .height = 0}, 256, 256},
      {"the image ends where the file ends", {.size = 40, .offset = 22, .fileSize = 62}, 32, 32},
      {"an image after a gap", {.width = 16, .height = 48, .size = 8, .offset = 50}, 16, 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Bytes file = IconFile(c.layout);
    const platform::IconImage image = platform::FirstIconImage(file);
    EXPECT_EQ(c.layout.offset, image.offset);
    EXPECT_EQ(c.layout.size, image.size);
    EXPECT_EQ(c.width, image.width);
    EXPECT_EQ(c.height, image.height);
  }
}

// Each row breaks one rule of the default file. A size of 41 ends at 63, one byte too far. For the
// last row, 0xFFFFFFFF + 22 is 21 in 32-bit arithmetic and would seem to lie inside the file, so
// the range check must not depend on that sum.
TEST(IconDirectory, NoIconFileIsRefused) {
  const struct {
    const char* label;
    Bytes file;
  } cases[] = {
      {"shorter than the directory and one entry", IconFile({.fileSize = 21})},
      {"reserved word not 0", IconFile({.reserved = 1})},
      {"a cursor (type 2)", IconFile({.type = 2})},
      {"no image", IconFile({.count = 0})},
      {"an image of 0 bytes", IconFile({.size = 0})},
      {"an image past the end", IconFile({.size = 41})},
      {"an image starting past the end", IconFile({.size = 1, .offset = 63})},
      {"an image size that wraps around", IconFile({.size = 0xFFFFFFFF, .offset = 22})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kInvalidIcon, InvalidGraphicOf(c.file, platform::FirstIconImage)) << c.label;
  }
}

TEST(PlaceableMetafile, SizeInHundredthsOfAMillimetreRoundedAsMulDiv) {
  const struct {
    const char* label;
    Bytes file;
    int width, height;
  } cases[] = {
      {"one inch by half an inch", PlaceableFile(0, 0, 1440, 720, 1440), 2540, 1270},
      {"a box that does not start at 0", PlaceableFile(-100, 50, 200, 350, 96), 7938, 7938},
      {"a half rounds away from zero", PlaceableFile(0, 0, 1, 1, 5080), 1, 1},
      {"below a half rounds to zero", PlaceableFile(0, 0, 1, 1, 5081), 0, 0},
      {"a box drawn right to left, bottom to top", PlaceableFile(1, 1, 0, 0, 5080), -1, -1},
      {"the widest box", PlaceableFile(-32768, -32768, 32767, 32767, 1), 166458900, 166458900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const platform::PlaceableMetafile header = platform::ReadPlaceableHeader(c.file);
    EXPECT_EQ(22u, header.recordsOffset);
    EXPECT_EQ(c.width, header.widthHimetric);
    EXPECT_EQ(c.height, header.heightHimetric);
  }
}

// The first row is exactly 22 bytes long: a complete header is not enough without a record behind
// it. The units per inch are the divisor of the size, so 0 has to be refused before the division.
TEST(PlaceableMetafile, NoPlaceableHeaderIsRefused) {
  const struct {
    const char* label;
    Bytes file;
  } cases[] = {
      {"the header and no record", PlaceableFile(0, 0, 10, 10, 96, 0)},
      {"shorter than the header", Bytes(10, 0)},
      {"another key (a plain Windows metafile)", PlaceableFile(0, 0, 10, 10, 96, 18, 0x00090001)},
      {"0 units per inch", PlaceableFile(0, 0, 10, 10, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kInvalidMetafile, InvalidGraphicOf(c.file, platform::ReadPlaceableHeader)) << c.label;
  }
}

}  // namespace
