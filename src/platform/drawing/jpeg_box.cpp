/*
 * Fills a box-sized DIB section while a picture's rows arrive, copying just the picked columns of
 * the picked rows. Begin has to run first, since it sets up the picks, the stride and the section
 * that NextWanted and Take work from. Both of these search the same sorted list of row pairs, and
 * DrawAt then copies the finished section to a device.
 */
#include "platform/drawing/jpeg_box.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/drawing/stretch_picks.h"
#include "platform/system/device_context.h"
#include "platform/system/handles.h"

namespace platform {

void JpegBox::Begin(const JpegLayout& layout) {
  sourceHeight_ = layout.height;
  StretchPicks picks = PickedPixels(layout.width, layout.height, width_, height_);
  columns_ = std::move(picks.columns);
  rowOrder_.clear();
  for (int boxRow = 0; boxRow < height_; ++boxRow) {
    rowOrder_.emplace_back(picks.rows[static_cast<std::size_t>(boxRow)], boxRow);
  }
  // Sorting by source row lets a binary search find the box rows that a source row feeds, which
  // then lie side by side. An enlarged box repeats rows: pairs such as (0,0), (0,1), (1,2), (1,3)
  // fill four box rows from two.
  std::sort(rowOrder_.begin(), rowOrder_.end());
  format_ = DescribeJpegBitmap(layout, width_, height_);
  // A fresh section is zero-filled: box rows whose row never comes stay 0.
  section_ = CreateSection(*reinterpret_cast<const BITMAPINFO*>(format_.info.data()));
}

int JpegBox::NextWanted(int row) const {
  // Box rows start at 0, so a pair with -1 sorts before the real pairs of its row. With none left,
  // the picture's height is returned, one past its last row.
  const auto next = std::lower_bound(rowOrder_.begin(), rowOrder_.end(), std::make_pair(row, -1));
  return next == rowOrder_.end() ? sourceHeight_ : next->first;
}

void JpegBox::Take(int row, const std::uint8_t* pixels) {
  auto* bits = static_cast<std::uint8_t*>(section_.bits);
  for (auto at = std::lower_bound(rowOrder_.begin(), rowOrder_.end(), std::make_pair(row, -1));
       at != rowOrder_.end() && at->first == row; ++at) {
    // Box row 0 is first in memory: with a stride of 32, box row 2 starts at byte 64.
    std::uint8_t* out = bits + static_cast<std::size_t>(at->second) * format_.stride;
    if (format_.bitCount == 8) {
      for (const int column : columns_) *out++ = pixels[column];
    } else {
      for (const int column : columns_) {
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
                    static_cast<UINT>(height_), section_.bits, reinterpret_cast<const BITMAPINFO*>(format_.info.data()),
                    DIB_RGB_COLORS);
}

}  // namespace platform
