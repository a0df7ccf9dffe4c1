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

// The picture at QUALITY, baseline or progressive.
Bytes EncodeJpeg(const JpegSamples& picture, bool progressive, int quality = 95);

}  // namespace test_files
