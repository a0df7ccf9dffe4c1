#include "platform/drawing/device_bitmap.h"

#include <cstdint>
#include <string>

#include "platform/system/device_context.h"
#include "platform/system/errors.h"
#include "platform/system/system_error.h"
#include "platform/system/texts.h"

namespace platform {
namespace {

int ColourCount(const BITMAPINFOHEADER& header) {
  if (header.biBitCount > 8) return 0;
  return header.biClrUsed ? static_cast<int>(header.biClrUsed) : 1 << header.biBitCount;
}

// Drops or repeats pixels (COLORONCOLOR) into a bitmap of the target's size
// and of the picture's own format, then copies that to the device. Stretching
// straight onto a device of another format makes the system convert the
// whole picture first (Wine does: a temporary of 4 bytes a pixel, 127 MB and
// 100 ms for an 8K picture); within one format only the box's pixels are
// touched. The pixels picked are the same either way. False when the scaled
// copy, or a device context to draw it in, cannot be made.
bool StretchThroughScaledCopy(HDC dc, const PixelView& pixels, const Bounds& target, ScaledCopy& copy) {
  const HBITMAP scaled = copy.Fit(pixels.info->bmiHeader, target.width, target.height);
  if (!scaled) return false;
  UniqueMemoryDc scaledDc(CreateCompatibleDC(dc));
  if (!scaledDc) return false;  // no device context for the copy: the direct stretch draws instead
  SelectedObject selected(scaledDc.Get(), scaled);
  if (const int colours = ColourCount(pixels.info->bmiHeader)) {
    SetDIBColorTable(scaledDc.Get(), 0, static_cast<UINT>(colours), pixels.info->bmiColors);
  }
  SetStretchBltMode(scaledDc.Get(), COLORONCOLOR);
  StretchDIBits(scaledDc.Get(), 0, 0, target.width, target.height, 0, 0, pixels.width, pixels.height, pixels.bits,
                pixels.info, DIB_RGB_COLORS, SRCCOPY);
  BitBlt(dc, target.left, target.top, target.width, target.height, scaledDc.Get(), 0, 0, SRCCOPY);
  return true;
}

}  // namespace

void BitmapCreationFailed() {
  const DWORD code = GetLastError();
  if (code != 0) {
    throw SystemCallError(code);
  }
  throw EInvalidGraphic(texts::kInvalidBitmap);
}

DibSection CreateSection(const BITMAPINFO& info) {
  DibSection section;
  WindowDc screen(nullptr);
  SetLastError(0);
  section.bitmap.Reset(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &section.bits, nullptr, 0));
  if (!section.bitmap) BitmapCreationFailed();
  return section;
}

HBITMAP ScaledCopy::Fit(const BITMAPINFOHEADER& info, int width, int height) {
  const int bitCount = info.biBitCount;
  if (bitmap_ && bitCount == bitCount_ && width <= width_ && height <= height_) return bitmap_.Get();
  bitmap_.Reset();
  // The colour table is set at each drawing, from the picture drawn then:
  // a full one (biClrUsed 0) has room for any picture's.
  std::uint8_t storage[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)] = {};
  auto* header = reinterpret_cast<BITMAPINFO*>(storage);
  header->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header->bmiHeader.biWidth = width;
  header->bmiHeader.biHeight = height;
  header->bmiHeader.biPlanes = 1;
  header->bmiHeader.biBitCount = static_cast<WORD>(bitCount);
  header->bmiHeader.biCompression = BI_RGB;
  WindowDc screen(nullptr);
  void* bits = nullptr;
  bitmap_.Reset(CreateDIBSection(screen.Get(), header, DIB_RGB_COLORS, &bits, nullptr, 0));
  width_ = width;
  height_ = height;
  bitCount_ = bitCount;
  return bitmap_.Get();
}

void StretchPixels(HDC dc, const PixelView& pixels, int displayBits, const Bounds& target, ScaledCopy& copy) {
  if (!pixels.bits || target.width <= 0 || target.height <= 0 || pixels.width <= 0 || pixels.height <= 0) return;
  // Monochrome pictures keep the display's current mode; others drop or
  // repeat pixels, unless a palette display must halftone a richer picture.
  if (pixels.bitCount != 1) {
    if (displayBits <= 8 && pixels.bitCount > displayBits) {
      SetStretchBltMode(dc, HALFTONE);
      SetBrushOrgEx(dc, 0, 0, nullptr);
    } else {
      SetStretchBltMode(dc, COLORONCOLOR);
      if (StretchThroughScaledCopy(dc, pixels, target, copy)) return;
    }
  }
  StretchDIBits(dc, target.left, target.top, target.width, target.height, 0, 0, pixels.width, pixels.height,
                pixels.bits, pixels.info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace platform
