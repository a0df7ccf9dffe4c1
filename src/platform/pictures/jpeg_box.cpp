#include "platform/pictures/jpeg_box.h"

#include <algorithm>
#include <cstring>

#include "platform/system/device_context.h"
#include "platform/system/handles.h"

namespace platform {

void JpegBox::Begin(const JpegLayout& layout) {
  sourceHeight_ = layout.height;
  picks_ = PickedPixels(layout.width, layout.height, width_, height_);
  rowOrder_.clear();
  for (int boxRow = 0; boxRow < height_; ++boxRow) {
    rowOrder_.emplace_back(picks_.rows[static_cast<std::size_t>(boxRow)], boxRow);
  }
  std::sort(rowOrder_.begin(), rowOrder_.end());

  const bool indexed = layout.format == JpegPixels::Indexed8;
  pixelBytes_ = indexed ? 1 : 3;
  info_.assign(sizeof(BITMAPINFOHEADER) + layout.palette.size() * sizeof(RGBQUAD), 0);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info_.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width_;
  header->biHeight = -height_;
  header->biPlanes = 1;
  header->biBitCount = static_cast<WORD>(pixelBytes_ * 8);
  header->biCompression = BI_RGB;
  header->biClrUsed = static_cast<DWORD>(layout.palette.size());
  auto* colours = reinterpret_cast<RGBQUAD*>(info_.data() + sizeof(BITMAPINFOHEADER));
  for (std::size_t i = 0; i < layout.palette.size(); ++i) {
    const std::uint32_t rgb = layout.palette[i];
    colours[i] = {static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0};
  }
  stride_ = ((static_cast<std::size_t>(width_) * pixelBytes_ * 8 + 31) / 32) * 4;
  // A fresh section is zero-filled: box rows whose row never comes stay 0.
  section_ = CreateSection(*reinterpret_cast<const BITMAPINFO*>(info_.data()));
}

int JpegBox::NextWanted(int row) const {
  const auto next = std::lower_bound(rowOrder_.begin(), rowOrder_.end(), std::make_pair(row, -1));
  return next == rowOrder_.end() ? sourceHeight_ : next->first;
}

void JpegBox::Take(int row, const std::uint8_t* pixels) {
  auto* bits = static_cast<std::uint8_t*>(section_.bits);
  for (auto at = std::lower_bound(rowOrder_.begin(), rowOrder_.end(), std::make_pair(row, -1));
       at != rowOrder_.end() && at->first == row; ++at) {
    std::uint8_t* out = bits + static_cast<std::size_t>(at->second) * stride_;
    if (pixelBytes_ == 1) {
      for (const int column : picks_.columns) *out++ = pixels[column];
    } else {
      for (const int column : picks_.columns) {
        std::memcpy(out, pixels + static_cast<std::size_t>(column) * 3, 3);
        out += 3;
      }
    }
  }
}

void JpegBox::DrawAt(HDC dc, int left, int top) const {
  if (!section_.bitmap) return;
  GdiFlush();
  UniqueMemoryDc boxDc(CreateCompatibleDC(dc));
  if (boxDc) {
    SelectedObject selected(boxDc.Get(), section_.bitmap.Get());
    BitBlt(dc, left, top, width_, height_, boxDc.Get(), 0, 0, SRCCOPY);
    return;
  }
  // No device context for the box: its pixels go to the device directly.
  SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(width_), static_cast<DWORD>(height_), 0, 0, 0,
                    static_cast<UINT>(height_), section_.bits, reinterpret_cast<const BITMAPINFO*>(info_.data()),
                    DIB_RGB_COLORS);
}

}  // namespace platform
