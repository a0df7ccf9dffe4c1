// A JPEG's box, made from its rows as they are decoded, against the box of
// the whole picture: the full decoding stretched into the box-sized copy in
// COLORONCOLOR mode and copied to the device, as bitmaps are still drawn.
// The two must agree at every pixel, for every size of box (96, 144 and 192
// DPI), on pictures of every sampling, baseline and progressive, with and
// without restart markers, grey, cut short and broken in their scan; and an
// error must be the full decoding's, raised at the first drawing only. A
// display of 8 bits a pixel quantizes the colours and still goes through the
// box; only a display of fewer bits, which halftones, gets the whole
// picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/jpeg_file.h"
#include "platform/drawing/device_bitmap.h"
#include "platform/drawing/jpeg_canvas.h"
#include "platform/drawing/stretch_picks.h"
#include "platform/formats/fit.h"
#include "platform/formats/jpeg_reader.h"
#include "platform/pictures/graphic.h"
#include "platform/system/errors.h"
#include "support/file_bytes.h"
#include "support/program_texts.h"
#include "window_reader/canvas.h"
#include "window_reader/report_text.h"

namespace wine_test {

using namespace window_reader;

namespace {

// The preview box at 96, 144 and 192 DPI.
constexpr SIZE kBoxes[] = {{180, 144}, {270, 216}, {360, 288}};

// Samples that differ from their neighbours everywhere, so that a pixel
// taken from the wrong row or column shows: a gradient over the picture
// with a pattern of its own in each channel.
test_files::JpegSamples Samples(int width, int height, bool grey) {
  test_files::JpegSamples picture{width, height, grey ? test_files::JpegColours::kGrey : test_files::JpegColours::kRgb};
  picture.samples.reserve(static_cast<std::size_t>(width) * height * (grey ? 1 : 3));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned hash = (static_cast<unsigned>(x) * 2654435761u) ^ (static_cast<unsigned>(y) * 40503u);
      const auto channel = [&](int shift) {
        return static_cast<std::uint8_t>((x * 255 / width + y * 255 / height) / 2 + ((hash >> shift) & 63) - 32);
      };
      picture.samples.push_back(channel(0));
      if (!grey) {
        picture.samples.push_back(channel(8));
        picture.samples.push_back(channel(16));
      }
    }
  }
  return picture;
}

enum class Damage { kNone, kCutShort, kMarkerInScan };

struct Case {
  const char* label;
  int width, height;
  int horizontal_sampling, vertical_sampling;  // of the first component
  bool progressive = false;
  bool grey = false;
  int restart_rows = 0;
  Damage damage = Damage::kNone;
};

// A start-of-image marker halfway through the data: the scan stops there
// (its rows go on as the data ends), and the marker is an error once the
// scan is over. Cut short: the last 40 % of the data is missing.
test_files::Bytes Damaged(test_files::Bytes bytes, Damage damage) {
  const std::size_t half = bytes.size() / 2;
  switch (damage) {
    case Damage::kNone:
      break;
    case Damage::kCutShort:
      bytes.resize(bytes.size() * 6 / 10);
      break;
    case Damage::kMarkerInScan:
      bytes[half] = 0xFF;
      bytes[half + 1] = 0xD8;
      break;
  }
  return bytes;
}

// The reference drawing of a JPEG: the whole picture decoded (its colours
// quantized for a palette display), stretched as a display of DISPLAY_BITS
// asks (COLORONCOLOR through the box-sized copy, or HALFTONE) and copied to
// the canvas. The error number, if the decoding raised one.
struct Reference {
  platform::FullSizeCanvas picture;
  std::optional<int> error;
};

void DecodeWhole(const test_files::Bytes& bytes, int displayBits, Reference& reference) {
  try {
    platform::DecodeJpeg(bytes.data(), bytes.size(), displayBits <= 8, reference.picture);
  } catch (const platform::EJPEG& error) {
    reference.error = error.MessageNumber();
  }
}

// Where the two boxes first differ, or "" when they agree.
std::string FirstDifference(const Canvas& expected, const Canvas& actual, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (expected.At(x, y) != actual.At(x, y)) {
        char text[160];
        std::snprintf(text, sizeof text, "pixel (%d, %d) of %d x %d: 0x%06lx, not 0x%06lx", x, y, width, height,
                      static_cast<unsigned long>(actual.At(x, y)), static_cast<unsigned long>(expected.At(x, y)));
        return text;
      }
    }
  }
  return "";
}

// The picture of case C, as a display of DISPLAY_BITS a pixel shows it, in
// each box, against the reference drawing.
void CheckBoxes(const Case& c, int displayBits) {
  test_files::JpegEncoding encoding;
  encoding.progressive = c.progressive;
  encoding.horizontal_sampling = c.horizontal_sampling;
  encoding.vertical_sampling = c.vertical_sampling;
  encoding.restart_rows = c.restart_rows;
  const test_files::Bytes bytes =
      Damaged(test_files::EncodeJpeg(Samples(c.width, c.height, c.grey), encoding), c.damage);

  Reference reference;
  DecodeWhole(bytes, displayBits, reference);
  if (c.damage == Damage::kMarkerInScan) {
    ASSERT_TRUE(reference.error) << "the broken scan raised no error, so this case shows nothing";
  }

  TemporaryFiles files;
  const std::string path = files.Write(L"nuvelto-pixels.jpg", bytes);
  const auto picture = platform::LoadPictureFile(path, displayBits);
  ASSERT_EQ(c.width, picture->Width());
  ASSERT_EQ(c.height, picture->Height());

  bool first = true;
  for (const SIZE box : kBoxes) {
    SCOPED_TRACE(std::to_string(box.cx) + " x " + std::to_string(box.cy) + " box");
    const platform::FittedSize size = platform::FitPicture(c.width, c.height, box.cx, box.cy);
    const platform::Bounds target{0, 0, size.width, size.height};

    Canvas expected(box.cx, box.cy);
    ASSERT_TRUE(expected.Valid());
    platform::ScaledCopy copy;
    platform::StretchPixels(expected.Dc(), reference.picture.pixels.View(), displayBits, target, copy);

    Canvas actual(box.cx, box.cy);
    ASSERT_TRUE(actual.Valid());
    std::optional<int> raised;
    try {
      picture->Draw(actual.Dc(), target);
    } catch (const platform::EJPEG& error) {
      raised = error.MessageNumber();
    }
    if (first) {
      EXPECT_EQ(reference.error, raised) << "the first drawing raised otherwise than the full decoding";
    } else {
      EXPECT_EQ(std::nullopt, raised) << "a box of another size raised the error again";
    }
    GdiFlush();
    EXPECT_EQ("", FirstDifference(expected, actual, box.cx, box.cy));

    // Drawn again at the same size: the same box, and no error.
    Canvas again(box.cx, box.cy);
    ASSERT_TRUE(again.Valid());
    EXPECT_NO_THROW(picture->Draw(again.Dc(), target));
    GdiFlush();
    EXPECT_EQ("", FirstDifference(expected, again, box.cx, box.cy)) << "drawn a second time";
    first = false;
  }
}

// 4:2:0 is 2 x 2, 4:2:2 2 x 1, 4:4:0 1 x 2, 4:4:4 1 x 1.
const Case kCases[] = {
    {"1 x 1", 1, 1, 2, 2},
    {"smaller than the box, 100 x 60", 100, 60, 2, 2},
    {"181 x 1, 4:4:4", 181, 1, 1, 1},
    {"1 x 145, 4:2:0", 1, 145, 2, 2},
    {"1920 x 1080, 4:2:0", 1920, 1080, 2, 2},
    {"3840 x 2160, 4:2:0", 3840, 2160, 2, 2},
    {"7680 x 4320, 4:2:0", 7680, 4320, 2, 2},
    {"1281 x 1024, 4:2:2", 1281, 1024, 2, 1},
    {"4001 x 2999, 4:4:0", 4001, 2999, 1, 2},
    {"2000 x 1500, 4:4:4", 2000, 1500, 1, 1},
    {"1281 x 1024, grey", 1281, 1024, 1, 1, false, true},
    {"4001 x 2999, grey, progressive", 4001, 2999, 1, 1, true, true},
    {"1920 x 1080, 4:2:0, progressive", 1920, 1080, 2, 2, true},
    {"4001 x 2999, 4:2:2, progressive", 4001, 2999, 2, 1, true},
    {"1281 x 1024, 4:4:0, progressive", 1281, 1024, 1, 2, true},
    {"3840 x 2160, 4:4:4, progressive", 3840, 2160, 1, 1, true},
    {"1920 x 1080, 4:2:0, a restart every row of blocks", 1920, 1080, 2, 2, false, false, 1},
    {"1281 x 1024, 4:2:2, progressive, restarts", 1281, 1024, 2, 1, true, false, 3},
    {"1920 x 1080, 4:2:0, cut short", 1920, 1080, 2, 2, false, false, 0, Damage::kCutShort},
    {"1281 x 1024, 4:2:0, progressive, cut short", 1281, 1024, 2, 2, true, false, 0, Damage::kCutShort},
    {"1920 x 1080, 4:2:0, a marker in the scan", 1920, 1080, 2, 2, false, false, 0, Damage::kMarkerInScan},
    {"1920 x 1080, 4:2:0, restarts, a marker in the scan", 1920, 1080, 2, 2, false, false, 2, Damage::kMarkerInScan},
};

// Palette displays: the picture quantized to 236 colours, with its error
// raised at the first drawing only and the rows before it drawn. At 8 bits
// a pixel the stretch drops or repeats pixels, and the box is made from the
// rows, as the same pixels the whole picture's stretch gives; below 8 bits
// the stretch halftones the whole picture, which is kept for it.
TEST(PreviewPixels, PaletteDisplaysShowTheQuantizedPictureAsTheWholePicturesStretch) {
  const Case cases[] = {
      {"1920 x 1080, 4:2:0", 1920, 1080, 2, 2},
      {"1281 x 1024, grey", 1281, 1024, 1, 1, false, true},
      {"1281 x 1024, 4:2:2, progressive", 1281, 1024, 2, 1, true},
      {"1920 x 1080, 4:2:0, a marker in the scan", 1920, 1080, 2, 2, false, false, 0, Damage::kMarkerInScan},
  };
  for (const int displayBits : {8, 4}) {
    SCOPED_TRACE(std::to_string(displayBits) + " bits a pixel");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      CheckBoxes(c, displayBits);
    }
  }
}

TEST(PreviewPixels, TheBoxFromTheRowsIsTheStretchOfTheWholePicture) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    CheckBoxes(c, 32);
  }
}

// The picks' calls made to fail: the code a failing call leaves, and
// whether it is the selection or the stretch that fails.
DWORD g_failure_code = 0;

HGDIOBJ WINAPI FailingSelect(HDC, HGDIOBJ) {
  SetLastError(g_failure_code);
  return nullptr;
}

int WINAPI FailingStretch(HDC, int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*, UINT, DWORD) {
  SetLastError(g_failure_code);
  return 0;
}

// A box filled from picks that the system never made would be wrong
// everywhere but its first row and column: a failing selection or stretch
// raises the platform's error instead, with the system's code where it
// gives one, else the invalid-bitmap error, as a bitmap that the system
// cannot make does.
TEST(PreviewPixels, PicksThatTheSystemCannotMakeRaiseThePlatformsError) {
  platform::StretchCalls failing_select;
  failing_select.select = FailingSelect;
  platform::StretchCalls failing_stretch;
  failing_stretch.stretch = FailingStretch;
  const struct {
    const char* label;
    const platform::StretchCalls& calls;
    DWORD code;
  } cases[] = {
      {"the selection fails with a code", failing_select, ERROR_INVALID_HANDLE},
      {"the selection fails with none", failing_select, ERROR_SUCCESS},
      {"the stretch fails with a code", failing_stretch, ERROR_NOT_ENOUGH_MEMORY},
      {"the stretch fails with none", failing_stretch, ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    g_failure_code = c.code;
    // What an earlier call left behind must not be what is reported.
    SetLastError(ERROR_FILE_NOT_FOUND);
    try {
      platform::PickedPixels(1920, 1080, 180, 101, c.calls);
      ADD_FAILURE() << "picks came back";
    } catch (const platform::EOSError& error) {
      EXPECT_NE(ERROR_SUCCESS, c.code) << "an EOSError for a call that gave no code";
      EXPECT_EQ(c.code, error.ErrorCode());
      std::wstring expected = SystemErrorText(c.code);
      expected.pop_back();  // the full stop that the error box adds
      EXPECT_NE(std::string::npos, error.Message().find(Narrow(expected))) << error.Message();
    } catch (const platform::EInvalidGraphic& error) {
      EXPECT_EQ(ERROR_SUCCESS, c.code) << "the system's code was lost";
      std::wstring expected = kInvalidBitmapText;
      expected.pop_back();
      EXPECT_EQ(Narrow(expected), error.Message());
    }
  }
  // The system's own calls give the picks of the stretch.
  const platform::StretchPicks picks = platform::PickedPixels(4, 2, 8, 4);
  EXPECT_EQ((std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3}), picks.columns);
  EXPECT_EQ((std::vector<int>{0, 0, 1, 1}), picks.rows);
}

}  // namespace
}  // namespace wine_test
