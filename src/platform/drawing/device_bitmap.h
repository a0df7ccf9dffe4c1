// Pictures as bitmaps of the device: the device-independent bitmap sections
// that hold a converted picture's pixels, and the stretching of a picture's
// pixels into a rectangle of a device context.
#pragma once

#include <windows.h>

#include "platform/system/geometry.h"
#include "platform/system/handles.h"

namespace platform {

// A device-independent bitmap section: the pixels of a converted picture.
struct DibSection {
  UniqueBitmap bitmap;
  void* bits = nullptr;
};

// A section of the description given, compatible with the screen. Raises
// what BitmapCreationFailed raises when the system cannot make it.
DibSection CreateSection(const BITMAPINFO& info);

// Raised when the system cannot make a bitmap: EOSError with its error code
// when it gives one, else EInvalidGraphic.
[[noreturn]] void BitmapCreationFailed();

// A picture's pixels as the system's drawing calls take them.
struct PixelView {
  const BITMAPINFO* info = nullptr;  // header (height negative for top-down rows) and colour table
  const void* bits = nullptr;
  int width = 0;
  int height = 0;
  int bitCount = 0;  // of the picture as its file has it: decides the stretch mode
};

// The box-sized bitmap that drawing shrinks a picture into before copying it
// to the device, kept from one drawing to the next while its format fits.
class ScaledCopy {
 public:
  // A section of at least WIDTH x HEIGHT in the format of INFO (its colour
  // table not yet set); nullptr when the system cannot make one.
  HBITMAP Fit(const BITMAPINFOHEADER& info, int width, int height);
  void Reset() { bitmap_.Reset(); }

 private:
  UniqueBitmap bitmap_;
  int width_ = 0, height_ = 0, bitCount_ = 0;
};

// Stretches PIXELS into the target, in the mode a display of DISPLAY_BITS bits
// a pixel asks for, through COPY where that helps. Nothing is drawn for empty
// pixels or an empty target.
void StretchPixels(HDC dc, const PixelView& pixels, int displayBits, const Bounds& target, ScaledCopy& copy);

}  // namespace platform
