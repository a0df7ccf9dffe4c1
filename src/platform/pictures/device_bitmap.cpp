#include "platform/pictures/device_bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/device_context.h"
#include "platform/system/errors.h"
#include "platform/system/system_error.h"
#include "platform/system/texts.h"

namespace platform {
namespace {

// Drops or repeats pixels (COLORONCOLOR) into a bitmap of the target's size
// and of the picture's own format, then copies that to the device. Stretching
// straight onto a device of another format makes the system convert the
// whole picture first (Wine does: a temporary of 4 bytes a pixel, 127 MB and
// 100 ms for an 8K picture); within one format only the box's pixels are
// touched. The pixels picked are the same either way. False when the scaled
// copy cannot be made.
bool StretchThroughScaledCopy(HDC dc, HDC source, HBITMAP bitmap, int width, int height, const Bounds& target) {
  DIBSECTION section{};
  if (GetObjectW(bitmap, sizeof section, &section) != sizeof section) return false;
  std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  *header = section.dsBmih;
  header->biWidth = target.width;
  header->biHeight = target.height;
  header->biCompression = BI_RGB;
  header->biSizeImage = 0;
  if (header->biBitCount <= 8) {
    header->biClrUsed =
        GetDIBColorTable(source, 0, 256, reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER)));
  }
  void* bits = nullptr;
  UniqueBitmap scaled(
      CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!scaled) return false;
  UniqueMemoryDc scaledDc(CreateCompatibleDC(dc));
  SelectedObject selected(scaledDc.Get(), scaled.Get());
  SetStretchBltMode(scaledDc.Get(), COLORONCOLOR);
  StretchBlt(scaledDc.Get(), 0, 0, target.width, target.height, source, 0, 0, width, height, SRCCOPY);
  BitBlt(dc, target.left, target.top, target.width, target.height, scaledDc.Get(), 0, 0, SRCCOPY);
  return true;
}

}  // namespace

void BitmapCreationFailed() {
  const DWORD code = GetLastError();
  if (code != 0) {
    throw EOSError(Format(texts::kSystemError, {std::to_string(code), SystemErrorText(code)}));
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

void StretchBitmap(HDC dc, HBITMAP bitmap, int width, int height, int bitCount, int displayBits, const Bounds& target) {
  if (!bitmap || target.width <= 0 || target.height <= 0 || width <= 0 || height <= 0) return;
  UniqueMemoryDc memory(CreateCompatibleDC(dc));
  SelectedObject selected(memory.Get(), bitmap);
  // Monochrome pictures keep the display's current mode; others drop or
  // repeat pixels, unless a palette display must halftone a richer picture.
  if (bitCount != 1) {
    if (displayBits <= 8 && bitCount > displayBits) {
      SetStretchBltMode(dc, HALFTONE);
      SetBrushOrgEx(dc, 0, 0, nullptr);
    } else {
      SetStretchBltMode(dc, COLORONCOLOR);
      if (StretchThroughScaledCopy(dc, memory.Get(), bitmap, width, height, target)) return;
    }
  }
  StretchBlt(dc, target.left, target.top, target.width, target.height, memory.Get(), 0, 0, width, height, SRCCOPY);
}

}  // namespace platform
