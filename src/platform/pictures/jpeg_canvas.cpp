#include "platform/pictures/jpeg_canvas.h"

#include <windows.h>

namespace platform {

std::uint8_t* FullSizeCanvas::Allocate(const JpegLayout& layout, std::ptrdiff_t& stride) {
  const int bitCount = layout.format == JpegPixels::Bgr24 ? 24 : 8;
  pixels.info.assign(sizeof(BITMAPINFOHEADER) + layout.palette.size() * sizeof(RGBQUAD), 0);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(pixels.info.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = layout.width;
  header->biHeight = -layout.height;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(bitCount);
  header->biCompression = BI_RGB;
  header->biClrUsed = static_cast<DWORD>(layout.palette.size());
  auto* colours = reinterpret_cast<RGBQUAD*>(pixels.info.data() + sizeof(BITMAPINFOHEADER));
  for (std::size_t i = 0; i < layout.palette.size(); ++i) {
    const std::uint32_t rgb = layout.palette[i];
    colours[i] = {static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0};
  }
  stride = ((static_cast<std::ptrdiff_t>(layout.width) * bitCount + 31) / 32) * 4;
  block = NewPixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(layout.height));
  pixels.bits = block.Data();
  pixels.width = layout.width;
  pixels.height = layout.height;
  pixels.bitCount = bitCount;
  return block.Data();
}

}  // namespace platform
