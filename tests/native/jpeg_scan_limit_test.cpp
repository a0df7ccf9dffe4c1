// A progressive JPEG may repeat scans without end, each one a pass over the
// whole picture; the decoder stops after 500 of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "common/bytes.h"
#include "platform/formats/jpeg_reader.h"
#include "vector_canvas.h"

namespace {

using test_files::Bytes;

void Segment(Bytes& out, std::uint8_t marker, const Bytes& payload) {
  const std::size_t length = payload.size() + 2;
  out.insert(out.end(), {0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
  out.insert(out.end(), payload.begin(), payload.end());
}

// A 64 x 64 three-component progressive file whose every scan is a DC scan of
// all components with one byte of data (all coefficients stay 0): the
// repetition a hostile file uses, which libjpeg accepts with warnings only.
Bytes ProgressiveWithScans(int scans) {
  Bytes out = {0xFF, 0xD8};
  Bytes quant(65, 1);  // table 0 of 8-bit values, every one 1
  quant[0] = 0x00;
  Segment(out, 0xDB, quant);
  Segment(out, 0xC2, {8, 0, 64, 0, 64, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
  Bytes huffman(18, 0);  // DC table 0: one code of one bit, for category 0
  huffman[1] = 1;
  Segment(out, 0xC4, huffman);
  for (int i = 0; i < scans; ++i) {
    Segment(out, 0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 0, 0});
    out.push_back(0x00);
  }
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

using native_test::VectorCanvas;

TEST(JpegScanLimit, FiveHundredScansDecode) {
  const Bytes file = ProgressiveWithScans(500);
  VectorCanvas canvas;
  EXPECT_NO_THROW(platform::DecodeJpeg(file.data(), file.size(), false, canvas));
  ASSERT_EQ(64u * 64u * 3u, canvas.pixels.size());
  // Coefficients of 0 decode to mid-grey.
  EXPECT_NEAR(128, canvas.pixels[0], 1);
}

TEST(JpegScanLimit, MoreScansEndWithAnError) {
  for (const int scans : {501, 5000}) {
    SCOPED_TRACE(scans);
    const Bytes file = ProgressiveWithScans(scans);
    VectorCanvas canvas;
    try {
      platform::DecodeJpeg(file.data(), file.size(), false, canvas);
      ADD_FAILURE() << "decoded " << scans << " scans";
    } catch (const platform::EJPEG& error) {
      EXPECT_EQ(JERR_BAD_PROGRESSION, error.MessageNumber());
    }
    EXPECT_TRUE(canvas.pixels.empty()) << "rows were allocated before the scans were read";
  }
}

TEST(JpegScanLimit, HeaderOfAManyScanFileReads) {
  const Bytes file = ProgressiveWithScans(5000);
  const platform::JpegHeader header = platform::ReadJpegHeader(file.data(), file.size());
  EXPECT_EQ(64, header.width);
  EXPECT_EQ(64, header.height);
  EXPECT_TRUE(header.progressive);
}

}  // namespace
