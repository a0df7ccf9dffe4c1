#include "platform/pictures/jpeg_reader.h"

#include <gtest/gtest.h>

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
  test_files::JpegSamples picture{width, height,
                                  grayscale ? JpegColours::kGrey
                                  : cmyk    ? JpegColours::kCmyk
                                            : JpegColours::kRgb};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (cmyk) {
        for (int c = 0; c < 4; ++c) picture.samples.push_back(static_cast<std::uint8_t>(c * 60));
      } else if (grayscale) {
        picture.samples.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
      } else {
        // Left third red, middle green, right blue.
        const int band = x * 3 / width;
        picture.samples.push_back(band == 0 ? 255 : 0);
        picture.samples.push_back(band == 1 ? 255 : 0);
        picture.samples.push_back(band == 2 ? 255 : 0);
      }
    }
  }
  return test_files::EncodeJpeg(picture, progressive);
}

int ErrorNumber(const Bytes& bytes, bool decode) {
  try {
    VectorCanvas canvas;
    if (decode) {
      platform::DecodeJpeg(bytes.data(), bytes.size(), false, canvas);
    } else {
      platform::ReadJpegHeader(bytes.data(), bytes.size());
    }
  } catch (const platform::EJPEG& error) {
    EXPECT_EQ(error.Message(), "JPEG エラー #" + std::to_string(error.MessageNumber()));
    return error.MessageNumber();
  }
  return 0;
}

TEST(JpegReader, HeaderGivesSizeComponentsAndScanKind) {
  const struct { bool grayscale, progressive; } kinds[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& kind : kinds) {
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
  EXPECT_NE(ErrorNumber(soi_only, false), 0);
}

TEST(JpegReader, FourComponentPicturesAreRefusedWhenDecoded) {
  // CMYK pictures: the header reads, the decoding refuses the conversion
  // (message 27), with or without colour reduction.
  const Bytes bytes = EncodeJpeg(16, 16, false, false, true);
  EXPECT_EQ(platform::ReadJpegHeader(bytes.data(), bytes.size()).components, 4);
  EXPECT_EQ(ErrorNumber(bytes, true), 27);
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
  const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(full.size() * 2 / 3));
  VectorCanvas canvas;
  EXPECT_NO_THROW(platform::DecodeJpeg(cut.data(), cut.size(), false, canvas));
  EXPECT_EQ(canvas.layout.height, 64);
}

Bytes WithFrameSize(Bytes bytes, int width, int height) {
  // Patch the frame header (SOF0: FF C0, length, precision, height, width).
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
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
  const auto header = platform::ReadJpegHeader(bytes.data(), bytes.size());
  EXPECT_EQ(header.width, 65500);
  VectorCanvas canvas;
  try {
    platform::DecodeJpeg(bytes.data(), bytes.size(), false, canvas);
    ADD_FAILURE() << "decoded a 65500 x 65500 picture";
  } catch (const platform::EInvalidGraphic& error) {
    EXPECT_EQ(error.Message(), "画像が大きすぎて表示できません: 65500 × 65500");
  }
  EXPECT_TRUE(canvas.pixels.empty());
}

}  // namespace
