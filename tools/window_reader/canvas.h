// A bitmap of this process to draw into and read pixels from: what the
// screen's pixels are copied into for comparison, and what a picture is
// decoded or drawn into to compare with them.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/system/device_context.h"
#include "platform/system/handles.h"

namespace window_reader {

// A top-down bitmap section of WIDTH x HEIGHT at BITS per pixel (24 or 32),
// selected into a memory device context of its own.
class Canvas {
 public:
  Canvas(int width, int height, int bits = 32);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  // False when the system gave no bitmap or device context.
  bool Valid() const { return bitmap_ && dc_; }
  HDC Dc() const { return dc_.Get(); }
  HBITMAP Bitmap() const { return bitmap_.Get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixels, rows from the top, each padded to 4 bytes.
  BYTE* Pixels() const { return pixels_; }
  // The colour of pixel (X, Y) of a 32-bit canvas, as 0x00BBGGRR, once GDI
  // has finished drawing; CLR_INVALID when there are no pixels.
  COLORREF At(int x, int y) const;
  // Paints every pixel of a 32-bit canvas in COLOUR.
  void Fill(COLORREF colour);
  // Sum of the channel differences to OTHER, a 32-bit canvas of the same size.
  long long Distance(const Canvas& other) const;

 private:
  int width_, height_;
  // Given back in reverse: the bitmap taken out of the device context, then
  // deleted, then the device context.
  platform::UniqueMemoryDc dc_;
  platform::UniqueBitmap bitmap_;
  std::optional<platform::SelectedObject> selected_;
  BYTE* pixels_ = nullptr;
};

}  // namespace window_reader
