// What the preview box shows for each kind of picture file, read back from
// the screen: bitmaps of every depth and layout the program reads, JPEG
// pictures, extensions in any letter case, and where and how large the
// picture is drawn in the box.
//
// Every picture is made of four quadrants of different colours, so that a
// picture drawn upside down, mirrored, with the wrong colour table or the
// wrong bit fields shows as a quadrant in the wrong colour. Between cases the
// neutral grey picture is chosen, so that no case can pass on what the one
// before it left on the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/preview_test.h"

namespace wine_test {
namespace {

using Header = BitmapLayout::Header;
using Compression = BitmapLayout::Compression;

constexpr COLORREF kMagenta = RGB(255, 0, 255);
// A two-colour picture still shows its orientation: one quadrant differs.
constexpr Quadrants kTwoColours = {kMagenta, kGreen, kGreen, kGreen};

class PreviewFormats : public PreviewTest {
 protected:
  // Chooses ENTRY after the neutral picture and checks the box against EXPECTED.
  void ExpectShown(const std::wstring& entry, const ExpectedPreview& expected) {
    ASSERT_NO_FATAL_FAILURE(Neutral());
    const Choice choice = Choose(parts_, entry);
    ASSERT_TRUE(choice.handled) << "the program did not take the choice";
    EXPECT_TRUE(choice.Messages().empty()) << Describe(choice.Messages());
    EXPECT_EQ("", WaitForPreview(parts_.form, expected));
  }
};

TEST_F(PreviewFormats, BitmapsOfEveryDepthAndLayoutShowUprightInTheirOwnColours) {
  struct Case {
    const char* label;
    const wchar_t* name;
    BitmapLayout layout;
    Quadrants colours = kFourColours;
  };
  // 30 x 20 pixels: rows that need padding, and 4-bit rows whose halves
  // meet inside a byte. Shown as 180 x 120.
  const Case cases[] = {
      {"1 bit, info header", L"b01.bmp", {.bits = 1}, kTwoColours},
      {"1 bit, core header", L"b01-core.bmp", {.bits = 1, .header = Header::kCore}, kTwoColours},
      {"4 bits", L"b04.bmp", {.bits = 4}},
      {"4 bits, top-down", L"b04-top.bmp", {.bits = 4, .top_down = true}},
      {"4 bits, run-length encoded", L"b04-rle.bmp", {.bits = 4, .compression = Compression::kRle}},
      {"8 bits", L"b08.bmp", {.bits = 8}},
      {"8 bits, top-down, table of 20 colours", L"b08-top.bmp", {.bits = 8, .top_down = true, .table_size = 20}},
      {"8 bits, core header", L"b08-core.bmp", {.bits = 8, .header = Header::kCore}},
      {"8 bits, run-length encoded", L"b08-rle.bmp", {.bits = 8, .compression = Compression::kRle}},
      {"16 bits 5-5-5", L"b16.bmp", {.bits = 16}},
      {"16 bits 5-5-5, top-down", L"b16-top.bmp", {.bits = 16, .top_down = true}},
      {"16 bits 5-5-5 bit fields",
       L"b16-555.bmp",
       {.bits = 16, .compression = Compression::kBitFields, .masks = {0x7C00, 0x03E0, 0x001F}}},
      {"16 bits 5-6-5 bit fields",
       L"b16-565.bmp",
       {.bits = 16, .compression = Compression::kBitFields, .masks = {0xF800, 0x07E0, 0x001F}}},
      {"16 bits 5-6-5 bit fields, V4 header",
       L"b16-565-v4.bmp",
       {.bits = 16, .header = Header::kV4, .compression = Compression::kBitFields, .masks = {0xF800, 0x07E0, 0x001F}}},
      {"24 bits", L"b24.bmp", {.bits = 24}},
      {"24 bits, top-down", L"b24-top.bmp", {.bits = 24, .top_down = true}},
      {"24 bits, core header", L"b24-core.bmp", {.bits = 24, .header = Header::kCore}},
      {"32 bits", L"b32.bmp", {.bits = 32}},
      {"32 bits, top-down", L"b32-top.bmp", {.bits = 32, .top_down = true}},
      {"32 bits bit fields",
       L"b32-fields.bmp",
       {.bits = 32, .compression = Compression::kBitFields, .masks = {0xFF0000, 0x00FF00, 0x0000FF}}},
      {"32 bits bit fields, red in the low byte, V5 header",
       L"b32-fields-v5.bmp",
       {.bits = 32,
        .header = Header::kV5,
        .compression = Compression::kBitFields,
        .masks = {0x0000FF, 0x00FF00, 0xFF0000}}},
      {"24 bits, extension in capitals", L"b24-upper.BMP", {.bits = 24}},
      {"8 bits, extension in mixed case", L"b08-mixed.Bmp", {.bits = 8}},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Put(c.name, BitmapFile(30, 20, c.colours, c.layout)));
  ASSERT_NO_FATAL_FAILURE(Start());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectShown(c.name, {180, 120, c.colours});
  }
}

TEST_F(PreviewFormats, JpegBaselineProgressiveAndGrayscaleShowUprightInTheirOwnColours) {
  // Grey levels come back through the 236 grey levels of the grayscale
  // decoding, colours through the colour planes' compression.
  const Quadrants greys = {RGB(20, 20, 20), RGB(90, 90, 90), RGB(160, 160, 160), RGB(230, 230, 230)};
  struct Case {
    const char* label;
    const wchar_t* name;
    JpegKind kind;
    Quadrants colours;
    int tolerance;
  };
  const Case cases[] = {
      {"baseline", L"j-base.jpg", JpegKind::kBaseline, kFourColours, 16},
      {"progressive", L"j-prog.jpg", JpegKind::kProgressive, kFourColours, 16},
      {"grayscale", L"j-grey.jpg", JpegKind::kGrayscale, greys, 6},
      {"grayscale, extension in capitals", L"j-grey-upper.JPG", JpegKind::kGrayscale, greys, 6},
      {"baseline, extension in mixed case", L"j-mixed.Jpg", JpegKind::kBaseline, kFourColours, 16},
  };
  // 96 x 64 pixels, shown as 180 x 120.
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Put(c.name, JpegFile(96, 64, c.colours, c.kind)));
  ASSERT_NO_FATAL_FAILURE(Start());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectShown(c.name, {180, 120, c.colours, c.tolerance});
  }
}

TEST_F(PreviewFormats, PicturesAreFittedAtTheBoxTopLeftWithTheWindowColourAround) {
  struct Case {
    const char* label;
    const wchar_t* name;
    int width, height;              // the picture's
    int shown_width, shown_height;  // in the box
  };
  const Case cases[] = {
      {"800 x 600", L"f-800x600.bmp", 800, 600, 180, 135},
      {"800 x 480: 180 x 107, not 108", L"f-800x480.bmp", 800, 480, 180, 107},
      {"600 x 800: upright, limited by the height", L"f-600x800.bmp", 600, 800, 108, 144},
      {"800 x 480 JPEG", L"f-800x480.jpg", 800, 480, 180, 107},
      {"90 x 72: scaled up to the whole box", L"f-90x72.bmp", 90, 72, 180, 144},
      {"181 x 1: no height left, nothing drawn", L"f-181x1.bmp", 181, 1, 180, 0},
      {"1 x 144: no width left, nothing drawn", L"f-1x144.bmp", 1, 144, 0, 144},
  };
  for (const Case& c : cases) {
    const std::wstring name = c.name;
    const bool jpeg = name.substr(name.size() - 4) == L".jpg";
    ASSERT_NO_FATAL_FAILURE(Put(c.name, jpeg ? JpegFile(c.width, c.height, kFourColours)
                                             : BitmapFile(c.width, c.height, kFourColours, {.bits = 8})));
  }
  ASSERT_NO_FATAL_FAILURE(Start());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::wstring name = c.name;
    const int tolerance = name.substr(name.size() - 4) == L".jpg" ? 16 : 0;
    ExpectShown(c.name, {c.shown_width, c.shown_height, kFourColours, tolerance});
  }
}

}  // namespace
}  // namespace wine_test
