// A JPEG's pixels as a box shows them, made while the picture is decoded:
// of each row, only the pixels that the system's stretch (COLORONCOLOR)
// would keep for the box go into a box-sized bitmap, and rows that no box
// row shows are not asked for. No full-size picture is ever held, and the
// box comes out as the stretch of the full picture would make it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/drawing/device_bitmap.h"
#include "platform/drawing/jpeg_format.h"
#include "platform/formats/jpeg_reader.h"

namespace platform {

class JpegBox : public JpegRows {
 public:
  // A box of WIDTH x HEIGHT pixels, at least 1 x 1.
  JpegBox(int width, int height) : width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Asks the system for its picks and makes the box-sized bitmap, in the
  // layout's format; raises what PickedPixels and CreateSection raise.
  void Begin(const JpegLayout& layout) override;
  int NextWanted(int row) const override;
  void Take(int row, const std::uint8_t* pixels) override;

  // Copies the box to DC with its top-left at LEFT, TOP. Box rows whose row
  // never came (decoding ended with an error first) are 0, as the full
  // picture's rows after an error are. Nothing is drawn when decoding ended
  // before the first row.
  void DrawAt(HDC dc, int left, int top) const;

 private:
  int width_, height_;
  int sourceHeight_ = 0;
  std::vector<int> columns_;                   // the source column of each box column
  std::vector<std::pair<int, int>> rowOrder_;  // (source row, box row), by source row
  JpegBitmapFormat format_;
  DibSection section_;
};

}  // namespace platform
