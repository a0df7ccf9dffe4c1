// The icon and metafile picture kinds, tested in this process on the picture
// loader itself: a small file of each kind, made here, loads with its size
// and draws upright in its own colours into a bitmap; a damaged one is
// refused with the kind's own message.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/pictures/graphic.h"
#include "platform/system/device_context.h"
#include "platform/system/errors.h"
#include "platform/system/handles.h"
#include "platform/system/texts.h"
#include "support/file_bytes.h"
#include "support/picture_files.h"
#include "window_reader/canvas.h"
#include "window_reader/owners.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// An icon file with one 24-bit image of SIZE x SIZE in the four colours,
// fully opaque: the image is a bitmap file's info header and pixels, with the
// height doubled for the mask that follows them.
Bytes IconFile(int size) {
  const Bytes bitmap = BitmapFile(size, size, kFourColours, {.bits = 24});
  constexpr std::size_t kFileHeader = 14;
  Bytes image(bitmap.begin() + kFileHeader, bitmap.end());
  const std::int32_t doubled = 2 * size;
  std::memcpy(image.data() + 8, &doubled, 4);  // biHeight
  const std::size_t mask_stride = (static_cast<std::size_t>(size) + 31) / 32 * 4;
  image.resize(image.size() + mask_stride * static_cast<std::size_t>(size), 0);

  const std::uint32_t image_size = static_cast<std::uint32_t>(image.size()), image_offset = 6 + 16;
  Bytes file = {0, 0, 1, 0, 1, 0};  // reserved, type 1 (icon), one image
  file.push_back(static_cast<std::uint8_t>(size));
  file.push_back(static_cast<std::uint8_t>(size));
  file.insert(file.end(), {0, 0, 1, 0, 24, 0});  // no palette, reserved, one plane, 24 bits
  for (std::uint32_t value : {image_size, image_offset})
    for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<std::uint8_t>(value >> shift));
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

// Records the four quadrants of a WIDTH x HEIGHT picture into DC, in logical
// units from (0, 0).
void PaintQuadrants(HDC dc, int width, int height) {
  const COLORREF colours[] = {kRed, kGreen, kBlue, kYellow};
  const RECT rects[] = {{0, 0, width / 2, height / 2},
                        {width / 2, 0, width, height / 2},
                        {0, height / 2, width / 2, height},
                        {width / 2, height / 2, width, height}};
  SelectObject(dc, GetStockObject(NULL_PEN));
  for (int i = 0; i < 4; ++i) {
    const platform::UniqueBrush brush(CreateSolidBrush(colours[i]));
    const platform::SelectedObject selected(dc, brush.Get());
    // A rectangle drawn without a pen leaves out its right and bottom edge.
    Rectangle(dc, rects[i].left, rects[i].top, rects[i].right + 1, rects[i].bottom + 1);
  }
}

// An enhanced metafile of the four quadrants on a WIDTH x HEIGHT frame.
Bytes EnhancedMetafileFile(int width, int height) {
  HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  PaintQuadrants(dc, width, height);
  const platform::UniqueMetafile metafile(CloseEnhMetaFile(dc));
  Bytes bytes(GetEnhMetaFileBits(metafile.Get(), 0, nullptr));
  GetEnhMetaFileBits(metafile.Get(), static_cast<UINT>(bytes.size()), bytes.data());
  return bytes;
}

// A placeable Windows metafile of the four quadrants, WIDTH x HEIGHT logical
// units at 96 units an inch: the 22-byte placeable header, then the records.
Bytes PlaceableMetafileFile(int width, int height) {
  HDC dc = CreateMetaFileW(nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, width, height, nullptr);
  PaintQuadrants(dc, width, height);
  const UniqueWindowsMetafile metafile(CloseMetaFile(dc));
  Bytes records(GetMetaFileBitsEx(metafile.Get(), 0, nullptr));
  GetMetaFileBitsEx(metafile.Get(), static_cast<UINT>(records.size()), records.data());

  std::vector<std::uint16_t> header = {
      0xCDD7, 0x9AC6,
      0,  // key, handle
      0,      0,      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 96,
      0,      0};  // units an inch, reserved
  std::uint16_t checksum = 0;
  for (std::uint16_t word : header) checksum ^= word;
  header.push_back(checksum);
  Bytes file;
  for (std::uint16_t word : header) test_files::PutLittleEndian(file, word, 2);
  file.insert(file.end(), records.begin(), records.end());
  return file;
}

// Where the drawn picture differs from the four quadrants, read at their
// middles, or the white canvas around it shows another colour: "" when
// nowhere.
std::string Mismatch(const Canvas& canvas, int width, int height, const Quadrants& expected) {
  const struct {
    const char* where;
    int x, y;
    COLORREF colour;
  } points[] = {{"top left", width / 4, height / 4, expected.top_left},
                {"top right", width * 3 / 4, height / 4, expected.top_right},
                {"bottom left", width / 4, height * 3 / 4, expected.bottom_left},
                {"bottom right", width * 3 / 4, height * 3 / 4, expected.bottom_right},
                {"right of the picture", width + 1, height / 2, kWhite},
                {"below the picture", width / 2, height + 1, kWhite}};
  std::string out;
  for (const auto& point : points) {
    if (point.x >= canvas.Width() || point.y >= canvas.Height()) continue;
    const COLORREF seen = canvas.At(point.x, point.y);
    if (seen != point.colour) {
      char line[96];
      std::snprintf(line, sizeof line, "%s: 0x%06lX, expected 0x%06lX; ", point.where, seen, point.colour);
      out += line;
    }
  }
  return out;
}

class PictureKinds : public ::testing::Test {
 protected:
  std::string Write(const std::wstring& name, const Bytes& bytes) { return files_.Write(name, bytes); }

 private:
  TemporaryFiles files_;
};

TEST_F(PictureKinds, IconsAndMetafilesLoadWithTheirSizeAndDrawUpright) {
  struct Case {
    const char* label;
    const wchar_t* name;
    Bytes file;
    int width, height;  // 0 x 0: a metafile's frame, in units of the device it is measured on
  };
  const Case cases[] = {
      {"icon, 16 x 16", L"nuvelto-kind.ico", IconFile(16), 16, 16},
      {"enhanced metafile", L"nuvelto-kind.emf", EnhancedMetafileFile(40, 20), 0, 0},
      {"placeable Windows metafile, upper-case extension", L"nuvelto-kind.WMF", PlaceableMetafileFile(40, 20), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::unique_ptr<platform::TGraphic> picture;
    try {
      picture = platform::LoadPictureFile(Write(c.name, c.file), 32);
    } catch (const platform::Exception& error) {
      ADD_FAILURE() << "refused: " << error.Message();
      continue;
    }
    ASSERT_NE(nullptr, picture);
    ASSERT_GT(picture->Width(), 0);
    ASSERT_GT(picture->Height(), 0);
    if (c.width) {
      EXPECT_EQ(c.width, picture->Width());
      EXPECT_EQ(c.height, picture->Height());
    } else {
      // The metafile's frame is twice as wide as high.
      EXPECT_NEAR(2.0, static_cast<double>(picture->Width()) / picture->Height(), 0.15)
          << picture->Width() << " x " << picture->Height();
    }
    // Drawn stretched into 60 x 40 of a larger canvas.
    Canvas canvas(80, 60);
    canvas.Fill(kWhite);
    picture->Draw(canvas.Dc(), {0, 0, 60, 40});
    EXPECT_EQ("", Mismatch(canvas, 60, 40, kFourColours));
  }
}

TEST_F(PictureKinds, DamagedIconsAndMetafilesAreRefusedWithTheKindsMessage) {
  Bytes icon_past_the_end = IconFile(16);
  icon_past_the_end.resize(icon_past_the_end.size() - 100);
  Bytes cursor = IconFile(16);
  cursor[2] = 2;  // a cursor directory, not an icon's
  Bytes icon_no_image = IconFile(16);
  std::fill(icon_no_image.begin() + 22, icon_no_image.end(), 0);
  Bytes placeable_no_inch = PlaceableMetafileFile(40, 20);
  const Bytes not_placeable(placeable_no_inch.begin() + 22, placeable_no_inch.end());
  placeable_no_inch[14] = placeable_no_inch[15] = 0;

  struct Case {
    const char* label;
    const wchar_t* name;
    Bytes file;
    const char* message;
  };
  const Case cases[] = {
      {"icon shorter than its directory", L"nuvelto-bad1.ico", Bytes(10, 0), texts::kInvalidIcon},
      {"cursor directory", L"nuvelto-bad2.ico", cursor, texts::kInvalidIcon},
      {"icon image past the end of the file", L"nuvelto-bad3.ico", icon_past_the_end, texts::kInvalidIcon},
      {"icon image of zeros", L"nuvelto-bad4.ico", icon_no_image, texts::kInvalidIcon},
      {"metafile without the placeable header", L"nuvelto-bad5.wmf", not_placeable, texts::kInvalidMetafile},
      {"placeable metafile of 0 units an inch", L"nuvelto-bad6.wmf", placeable_no_inch, texts::kInvalidMetafile},
      {"enhanced metafile of text", L"nuvelto-bad7.emf", Bytes(200, 'x'), texts::kInvalidMetafile},
      {"empty enhanced metafile", L"nuvelto-bad8.emf", Bytes(), texts::kInvalidMetafile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = Write(c.name, c.file);
    try {
      platform::LoadPictureFile(path, 32);
      ADD_FAILURE() << "loaded";
    } catch (const platform::EInvalidGraphic& error) {
      EXPECT_EQ(c.message, error.Message());
    }
  }
}

}  // namespace
}  // namespace wine_test
