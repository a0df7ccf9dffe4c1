/*
 * Backs a memory device context with a DIB section, so that GDI draws into the same memory that
 * At, Fill and Distance use directly. Those three count 4 bytes per pixel and call GdiFlush before
 * they touch the memory, since GDI may still hold batched drawing.
 */
#include "window_reader/canvas.h"

#include <cstddef>

namespace window_reader {

Canvas::Canvas(int width, int height, int bits) : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height puts the top row first in memory, which the offset in At relies on.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bits);
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  pixels_ = static_cast<BYTE*>(pixels);
  if (dc_ && bitmap_) selected_.emplace(dc_.Get(), bitmap_.Get());
}

COLORREF Canvas::At(int x, int y) const {
  if (!pixels_) return CLR_INVALID;
  GdiFlush();
  DWORD word = 0;
  CopyMemory(&word, pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 4, 4);
  // The bitmap's word is 0x00RRGGBB and COLORREF is 0x00BBGGRR: 0x00E06000 becomes 0x000060E0.
  return RGB(word >> 16 & 0xFF, word >> 8 & 0xFF, word & 0xFF);
}

void Canvas::Fill(COLORREF colour) {
  if (!pixels_) return;
  GdiFlush();
  const DWORD word = static_cast<DWORD>(GetRValue(colour)) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width_) * height_; ++i) CopyMemory(pixels_ + i * 4, &word, 4);
}

long long Canvas::Distance(const Canvas& other) const {
  GdiFlush();
  long long sum = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(width_) * height_ * 4; i += 4) {
    // The fourth byte holds no colour and is left out.
    for (std::size_t channel = 0; channel < 3; ++channel) {
      const int a = pixels_[i + channel], b = other.pixels_[i + channel];
      sum += a > b ? a - b : b - a;
    }
  }
  return sum;
}

}  // namespace window_reader
