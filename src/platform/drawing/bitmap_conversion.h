// The conversion of a bitmap's pixels that the system cannot draw as stored
// (run-length compressed, bit fields, 16 bits a pixel) into a section of
// the system's: palette pictures with their colours, 16- and 32-bit ones as
// plain 32-bit, rows bottom-up.
#pragma once

#include "platform/drawing/pixel_store.h"
#include "platform/formats/bitmap_reader.h"
#include "platform/system/handles.h"

namespace platform {

struct ConvertedBitmap {
  UniqueBitmap section;  // holds the pixels
  StoredPixels pixels;   // their description; bitCount is the file's
};

// Converts DIB, whose BITS are set. Raises what BitmapCreationFailed raises
// when the system makes no section or cannot convert the pixels.
ConvertedBitmap ConvertBitmap(const DeviceIndependentBitmap& dib);

}  // namespace platform
