// JPEG files made with libjpeg's compressor (natively the system's libjpeg,
// under MinGW the libjpeg-turbo build the program links), for the native
// reader tests and the pictures the Wine tests show in the program.
#pragma once

#include "common/bytes.h"

namespace test_files {

enum class JpegColours { kGrey, kRgb, kCmyk };  // 1, 3 and 4 samples a pixel

// A picture to encode: WIDTH x HEIGHT pixels, row by row from the top, each
// pixel its samples in the order of COLOURS (red, green, blue for kRgb).
struct JpegSamples {
  int width = 0;
  int height = 0;
  JpegColours colours = JpegColours::kRgb;
  Bytes samples{};
};

// How a picture is encoded: the sampling of its first component (2 x 2 is
// 4:2:0, 2 x 1 4:2:2, 1 x 2 4:4:0, 1 x 1 4:4:4; the others are 1 x 1),
// progressive or baseline, and a restart marker every RESTART_ROWS rows of
// blocks (0 for none).
struct JpegEncoding {
  bool progressive = false;
  int quality = 95;
  int horizontal_sampling = 2;
  int vertical_sampling = 2;
  int restart_rows = 0;
};

Bytes EncodeJpeg(const JpegSamples& picture, const JpegEncoding& encoding);
// The picture at QUALITY, baseline or progressive, 4:2:0.
Bytes EncodeJpeg(const JpegSamples& picture, bool progressive, int quality = 95);

}  // namespace test_files
