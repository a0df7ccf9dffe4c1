/*
 * Runs the JPEG reader over pictures encoded in memory and checks the header, the pixel formats,
 * the error numbers and the decoding of selected rows. The usual path is to build samples, encode
 * them, decode into a VectorCanvas and look at its layout and pixels. JPEG coding is lossy, so
 * colours are held only to wide bounds. The row tests need no bounds, because they compare
 * DecodeJpegRows with DecodeJpeg on the same bytes.
 */
#include "platform/formats/jpeg_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/jpeg_file.h"
#include "vector_canvas.h"

namespace {

using native_test::VectorCanvas;
using test_files::Bytes;

// Encodes a w x h picture: colour bands, or a grey ramp; with cmyk, four
// components of a flat colour.
Bytes EncodeJpeg(int width, int height, bool grayscale, bool progressive, bool cmyk = false) {
  using test_files::JpegColours;
  // The kind chosen here fixes how many samples the loop must push for each pixel: one for kGrey,
  // four for kCmyk, three for kRgb. A call sets at most one of grayscale and cmyk.
  test_files::JpegSamples picture{width, height,
                                  grayscale ? JpegColours::kGrey
                                  : cmyk    ? JpegColours::kCmyk
                                            : JpegColours::kRgb};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (cmyk) {
        // Gives 0, 60, 120 and 180 in every pixel; the tests that use it look at the component
        // count and the refusal, not at the colour.
        for (int c = 0; c < 4; ++c) picture.samples.push_back(static_cast<std::uint8_t>(c * 60));
      } else if (grayscale) {
        // The ramp reaches 255 in the last column: with a width of 64, x = 63 gives 63 * 255 / 63.
        // A grey picture needs at least two columns, since a width of 1 would divide by zero.
        picture.samples.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
      } else {
        // Left third red, middle green, right blue.
        const int band = x * 3 / width;
        // With a width of 48, columns 0 to 15 are band 0, 16 to 31 band 1 and 32 to 47 band 2. The
        // samples go in as R, G, B, the reverse of the decoded order.
        picture.samples.push_back(band == 0 ? 255 : 0);
        picture.samples.push_back(band == 1 ? 255 : 0);
        picture.samples.push_back(band == 2 ? 255 : 0);
      }
    }
  }
  return test_files::EncodeJpeg(picture, progressive);
}

// Gives the message number of the EJPEG that reading or decoding raises, or 0 when nothing is
// raised. The canvas is dropped on return, so tests that look at pixels decode for themselves.
int ErrorNumber(const Bytes& bytes, bool decode) {
  try {
    VectorCanvas canvas;
    if (decode) {
      platform::DecodeJpeg(bytes.data(), bytes.size(), false, canvas);
    } else {
      platform::ReadJpegHeader(bytes.data(), bytes.size());
    }
  } catch (const platform::EJPEG& error) {
    // Checked on every caught error, so each test that asks for a number also tests the wording.
    EXPECT_EQ(error.Message(), "JPEG エラー #" + std::to_string(error.MessageNumber()));
    return error.MessageNumber();
  }
  return 0;
}

TEST(JpegReader, HeaderGivesSizeComponentsAndScanKind) {
  const struct { bool grayscale, progressive; } kinds[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& kind : kinds) {
    // Neither 37 nor 21 is a multiple of 8, so a size rounded up to whole blocks would show.
    const Bytes bytes = EncodeJpeg(37, 21, kind.grayscale, kind.progressive);
    const auto header = platform::ReadJpegHeader(bytes.data(), bytes.size());
    EXPECT_EQ(header.width, 37);
    EXPECT_EQ(header.height, 21);
    EXPECT_EQ(header.components, kind.grayscale ? 1 : 3);
    EXPECT_EQ(header.progressive, kind.progressive);
  }
}

TEST(JpegReader, ColourDecodesToBlueFirstTriples) {
  for (bool progressive : {false, true}) {
    const Bytes bytes = EncodeJpeg(48, 16, false, progressive);
    VectorCanvas canvas;
    platform::DecodeJpeg(bytes.data(), bytes.size(), false, canvas);
    ASSERT_EQ(canvas.layout.format, platform::JpegPixels::Bgr24);
    ASSERT_EQ(canvas.layout.width, 48);
    ASSERT_EQ(canvas.layout.height, 16);
    // Column 4 lies in the red band and column 44 in the blue one, both more than 8 columns from
    // the nearest band edge, where block coding and shared chroma can mix the colours.
    const std::uint8_t* red = canvas.At(4, 8);
    const std::uint8_t* blue = canvas.At(44, 8);
    EXPECT_GT(red[2], 200);  // R is the third byte
    EXPECT_LT(red[0], 60);
    EXPECT_GT(blue[0], 200);
    EXPECT_LT(blue[2], 60);
  }
}

TEST(JpegReader, GrayscaleAndQuantizedColourBecome236ColoursOrFewer) {
  {
    const Bytes bytes = EncodeJpeg(64, 8, true, false);
    VectorCanvas canvas;
    // Grey comes out as palette indices although no reduction is asked for; colour does so only
    // with the true passed further down.
    platform::DecodeJpeg(bytes.data(), bytes.size(), false, canvas);
    ASSERT_EQ(canvas.layout.format, platform::JpegPixels::Indexed8);
    ASSERT_FALSE(canvas.layout.palette.empty());
    EXPECT_LE(canvas.layout.palette.size(), 236u);
    for (std::uint32_t entry : canvas.layout.palette) {
      EXPECT_EQ(entry >> 16 & 0xFF, entry & 0xFF);  // grey: red equals blue
    }
    // Dark on the left, light on the right.
    const std::uint32_t left = canvas.layout.palette.at(*canvas.At(0, 4)) & 0xFF;
    const std::uint32_t right = canvas.layout.palette.at(*canvas.At(63, 4)) & 0xFF;
    EXPECT_LT(left, 40u);
    EXPECT_GT(right, 215u);
  }
  {
    const Bytes bytes = EncodeJpeg(48, 16, false, false);
    VectorCanvas canvas;
    platform::DecodeJpeg(bytes.data(), bytes.size(), true, canvas);
    ASSERT_EQ(canvas.layout.format, platform::JpegPixels::Indexed8);
    EXPECT_LE(canvas.layout.palette.size(), 236u);
    const std::uint32_t red = canvas.layout.palette.at(*canvas.At(4, 8));
    EXPECT_GT(red >> 16 & 0xFF, 200u);
  }
}

TEST(JpegReader, LibraryErrorsCarryTheirMessageNumbers) {
  EXPECT_EQ(ErrorNumber({}, false), 42);  // empty input
  EXPECT_EQ(ErrorNumber({}, true), 42);
  const Bytes bitmap = {'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0};
  EXPECT_EQ(ErrorNumber(bitmap, false), 53);  // no start-of-image marker
  EXPECT_EQ(ErrorNumber(bitmap, true), 53);
  const Bytes soi_only = {0xFF, 0xD8};
  // The start marker is there but no frame header follows. The test asks only that some error is
  // raised, not which one.
  EXPECT_NE(ErrorNumber(soi_only, false), 0);
}

TEST(JpegReader, FourComponentPicturesAreRefusedWhenDecoded) {
  // CMYK pictures: the header reads, the decoding refuses the conversion
  // (message 27), with or without colour reduction.
  const Bytes bytes = EncodeJpeg(16, 16, false, false, true);
  EXPECT_EQ(platform::ReadJpegHeader(bytes.data(), bytes.size()).components, 4);
  EXPECT_EQ(ErrorNumber(bytes, true), 27);
  // ErrorNumber decodes without colour reduction, so the reducing path needs a try block of its
  // own.
  VectorCanvas canvas;
  try {
    platform::DecodeJpeg(bytes.data(), bytes.size(), true, canvas);
    ADD_FAILURE() << "a CMYK picture was reduced to a palette";
  } catch (const platform::EJPEG& error) {
    EXPECT_EQ(error.MessageNumber(), 27);
  }
}

TEST(JpegReader, TruncatedDataIsCompletedWithoutAnError) {
  // Warnings are ignored: a file cut in its compressed data still decodes,
  // the missing part filled in by the library.
  const Bytes full = EncodeJpeg(64, 64, false, false);
  // The cut has to fall behind the headers: the library can fill in missing picture data, but not
  // a missing frame header.
  const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(full.size() * 2 / 3));
  VectorCanvas canvas;
  EXPECT_NO_THROW(platform::DecodeJpeg(cut.data(), cut.size(), false, canvas));
  EXPECT_EQ(canvas.layout.height, 64);
}

// Takes its own copy of the bytes and returns it patched. The first FF C0 pair counts as the frame
// header, without walking the segments, so this is for baseline files; a progressive frame header
// is FF C2.
Bytes WithFrameSize(Bytes bytes, int width, int height) {
  // Patch the frame header (SOF0: FF C0, length, precision, height, width).
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      // Both sides are stored high byte first: 65500 is 0xFFDC, written as FF and DC. The loop
      // condition i + 8 < size keeps the last of these four writes inside the data.
      bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
      bytes[i + 6] = static_cast<std::uint8_t>(height);
      bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
      bytes[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  }
  return bytes;
}

TEST(JpegReader, AnnouncedSizeBeyondMemoryIsRefused) {
  // The library itself refuses sides above 65500 (message 41) ...
  EXPECT_EQ(ErrorNumber(WithFrameSize(EncodeJpeg(16, 16, false, false), 65535, 65535), false), 41);
  // ... and the reader refuses what the library would take but memory would not hold.
  const Bytes bytes = WithFrameSize(EncodeJpeg(16, 16, false, false), 65500, 65500);
  // The header alone is still accepted, so the refusal below belongs to the decoding. At three
  // bytes a pixel the picture would take about 12.9 thousand million bytes.
  const auto header = platform::ReadJpegHeader(bytes.data(), bytes.size());
  EXPECT_EQ(header.width, 65500);
  VectorCanvas canvas;
  try {
    platform::DecodeJpeg(bytes.data(), bytes.size(), false, canvas);
    ADD_FAILURE() << "decoded a 65500 x 65500 picture";
  } catch (const platform::EInvalidGraphic& error) {
    EXPECT_EQ(error.Message(), "画像が大きすぎて表示できません: 65500 × 65500");
  }
  // The refusal has to come before the canvas makes room for any pixels.
  EXPECT_TRUE(canvas.pixels.empty());
}

}  // namespace

// Rows handed over by DecodeJpegRows, each as it came.
class CollectedRows : public platform::JpegRows {
 public:
  explicit CollectedRows(std::vector<int> wanted) : wanted_(std::move(wanted)) {}
  // Keeps the layout because NextWanted and Take both work from it, so this call has to come
  // before theirs. The count lets a test see that it came exactly once.
  void Begin(const platform::JpegLayout& l) override {
    layout = l;
    ++begun;
  }
  // Gives the first wanted row at or after the one asked about, or the height when none is left.
  // With {3} in a picture of 200 rows, 0 gives 3 and 4 gives 200. The search stops at the first
  // hit, so an unsorted list would lose rows.
  int NextWanted(int row) const override {
    for (const int w : wanted_) {
      if (w >= row) return w;
    }
    return layout.height;
  }
  void Take(int row, const std::uint8_t* pixels) override {
    // Bgr24 rows hold three bytes a pixel, palette rows one. Exactly width pixels are copied,
    // without any padding.
    const int bytes_per_pixel = layout.format == platform::JpegPixels::Bgr24 ? 3 : 1;
    rows.emplace_back(row, std::vector<std::uint8_t>(pixels, pixels + layout.width * bytes_per_pixel));
  }
  platform::JpegLayout layout;
  int begun = 0;
  std::vector<std::pair<int, std::vector<std::uint8_t>>> rows;

 private:
  std::vector<int> wanted_;  // ascending
};

// A picture whose every row differs from the next, so that a row taken from
// the wrong place shows.
Bytes TexturedJpeg(int width, int height, bool grey, const test_files::JpegEncoding& encoding) {
  test_files::JpegSamples picture{width, height, grey ? test_files::JpegColours::kGrey : test_files::JpegColours::kRgb};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < (grey ? 1 : 3); ++c) {
        // The sum is cut to a byte: x = 10, y = 20, c = 1 gives 70 + 260 + 50 + 14 = 394, stored
        // as 138. The remainder term keeps the pattern from being a plain slope.
        picture.samples.push_back(static_cast<std::uint8_t>((x * 7 + y * 13 + c * 50 + (x * y) % 31) & 0xFF));
      }
    }
  }
  return test_files::EncodeJpeg(picture, encoding);
}

TEST(JpegReader, WantedRowsComeOnceInOrderAsTheFullDecodingMakesThem) {
  test_files::JpegEncoding baseline;
  test_files::JpegEncoding progressive;
  progressive.progressive = true;
  test_files::JpegEncoding restarts;
  restarts.restart_rows = 1;
  const struct {
    const char* label;
    bool grey;
    test_files::JpegEncoding encoding;
    std::vector<int> wanted;
  } cases[] = {
      // Runs of skipped rows within a row of blocks, across many, and up to the end.
      {"baseline 4:2:0, scattered rows", false, baseline, {0, 1, 7, 15, 16, 17, 50, 130, 131}},
      {"baseline 4:2:0, none after row 3", false, baseline, {3}},
      {"baseline, the last row only", false, baseline, {199}},
      {"progressive, scattered rows", false, progressive, {2, 33, 34, 99, 180, 199}},
      {"restart markers, scattered rows", false, restarts, {5, 60, 61, 140}},
      {"grey (quantized: nothing skipped)", true, baseline, {0, 9, 100, 198}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Bytes bytes = TexturedJpeg(150, 200, c.grey, c.encoding);
    // The full decoding is the reference. With 4:2:0 a row's chroma can be interpolated from
    // neighbouring rows, so a row reached by skipping must match it byte for byte, not just
    // roughly.
    VectorCanvas whole;
    platform::DecodeJpeg(bytes.data(), bytes.size(), false, whole);
    CollectedRows rows(c.wanted);
    platform::DecodeJpegRows(bytes.data(), bytes.size(), false, rows);
    EXPECT_EQ(1, rows.begun);
    EXPECT_EQ(whole.layout.width, rows.layout.width);
    EXPECT_EQ(whole.layout.palette, rows.layout.palette);
    // This has to stop the test on a mismatch, because the loop below indexes the collected rows
    // by the wanted count.
    ASSERT_EQ(c.wanted.size(), rows.rows.size());
    for (std::size_t i = 0; i < c.wanted.size(); ++i) {
      EXPECT_EQ(c.wanted[i], rows.rows[i].first);
      const std::uint8_t* expected = whole.At(0, c.wanted[i]);
      EXPECT_TRUE(std::equal(rows.rows[i].second.begin(), rows.rows[i].second.end(), expected))
          << "row " << c.wanted[i] << " differs from the full decoding's";
    }
  }
}

TEST(JpegReader, WantedRowsRaiseTheFullDecodingsErrorEvenWhenTheRestIsSkipped) {
  // A start-of-image marker halfway through the scan: an error once the
  // scan is over, which skipping to the end would never reach.
  Bytes bytes = TexturedJpeg(150, 200, false, {});
  bytes[bytes.size() / 2] = 0xFF;
  bytes[bytes.size() / 2 + 1] = 0xD8;
  const int expected = ErrorNumber(bytes, true);
  ASSERT_NE(0, expected) << "the full decoding raised nothing, so this case shows nothing";
  // Only row 4 is wanted, so nothing after it is needed for the output, yet the error must still
  // be raised.
  CollectedRows rows({4});
  try {
    platform::DecodeJpegRows(bytes.data(), bytes.size(), false, rows);
    ADD_FAILURE() << "no error";
  } catch (const platform::EJPEG& error) {
    EXPECT_EQ(expected, error.MessageNumber());
  }
  // Rows are handed over as they are decoded, so a receiver may already hold some when the
  // exception arrives.
  EXPECT_EQ(1u, rows.rows.size()) << "the row before the error was not handed over";
}
