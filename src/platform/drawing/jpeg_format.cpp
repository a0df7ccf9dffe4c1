/*
 * Builds the header, colour table, depth and row stride of a bitmap from a JPEG's layout and a
 * given size.
 */
#include "platform/drawing/jpeg_format.h"

#include <windows.h>

namespace platform {

JpegBitmapFormat DescribeJpegBitmap(const JpegLayout& layout, int width, int height) {
  JpegBitmapFormat format;
  format.bitCount = layout.format == JpegPixels::Bgr24 ? 24 : 8;
  format.info.assign(sizeof(BITMAPINFOHEADER) + layout.palette.size() * sizeof(RGBQUAD), 0);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(format.info.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  // A negative height marks the rows as top-down.
  header->biHeight = -height;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(format.bitCount);
  header->biCompression = BI_RGB;
  header->biClrUsed = static_cast<DWORD>(layout.palette.size());
  auto* colours = reinterpret_cast<RGBQUAD*>(format.info.data() + sizeof(BITMAPINFOHEADER));
  for (std::size_t i = 0; i < layout.palette.size(); ++i) {
    const std::uint32_t rgb = layout.palette[i];
    // RGBQUAD stores blue first, the palette's low byte: 0x112233 becomes 33, 22, 11, 0 in hex.
    colours[i] = {static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0};
  }
  // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16 bytes.
  format.stride = ((static_cast<std::size_t>(width) * static_cast<std::size_t>(format.bitCount) + 31) / 32) * 4;
  return format;
}

}  // namespace platform
