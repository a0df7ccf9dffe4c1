#include "platform/drawing/bitmap_conversion.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/drawing/device_bitmap.h"
#include "platform/system/device_context.h"

namespace platform {

ConvertedBitmap ConvertBitmap(const DeviceIndependentBitmap& dib) {
  const int height = dib.height < 0 ? -dib.height : dib.height;
  const std::size_t colours = dib.bitCount <= 8 ? (dib.info.size() - sizeof(BITMAPINFOHEADER)) / sizeof(RGBQUAD) : 0;
  std::vector<std::uint8_t> target(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD));
  std::memcpy(target.data(), dib.info.data(), target.size());
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(target.data());
  header->biHeight = height;
  header->biCompression = BI_RGB;
  header->biSizeImage = 0;
  if (dib.bitCount == 16 || dib.bitCount == 32) header->biBitCount = 32;
  DibSection section = CreateSection(*reinterpret_cast<BITMAPINFO*>(target.data()));

  WindowDc screen(nullptr);
  SetLastError(0);
  if (SetDIBits(screen.Get(), section.bitmap.Get(), 0, static_cast<UINT>(height), dib.bits,
                reinterpret_cast<const BITMAPINFO*>(dib.info.data()), DIB_RGB_COLORS) == 0) {
    BitmapCreationFailed();
  }
  ConvertedBitmap converted;
  converted.section = std::move(section.bitmap);
  converted.pixels.info = std::move(target);
  converted.pixels.bits = section.bits;
  converted.pixels.width = dib.width;
  converted.pixels.height = height;
  converted.pixels.bitCount = dib.bitCount;
  return converted;
}

}  // namespace platform
