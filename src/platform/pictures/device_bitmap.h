// Pictures as bitmaps of the device: the device-independent bitmap sections
// that hold a loaded or decoded picture's pixels, and the stretching of one
// into a rectangle of a device context.
#pragma once

#include <windows.h>

#include "platform/system/geometry.h"
#include "platform/system/handles.h"

namespace platform {

// A device-independent bitmap section: the pixels of a loaded or decoded picture.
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

// Stretches a bitmap of WIDTH x HEIGHT pixels and BIT_COUNT bits a pixel
// into the target, in the mode a display of DISPLAY_BITS bits a pixel asks
// for. Nothing is drawn for an empty bitmap or target.
void StretchBitmap(HDC dc, HBITMAP bitmap, int width, int height, int bitCount, int displayBits, const Bounds& target);

}  // namespace platform
