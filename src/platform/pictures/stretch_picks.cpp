#include "platform/pictures/stretch_picks.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "platform/pictures/device_bitmap.h"
#include "platform/system/device_context.h"
#include "platform/system/handles.h"

namespace platform {
namespace {

BITMAPINFO Header(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// Stretches a line of SOURCE pixels numbered 0, 1, ... into TARGET pixels,
// along the rows (ACROSS) or down a column, and reads each target pixel's
// number. The source runs top-down and the target bottom-up, as a picture's
// rows and the box-sized copy that drawing shrinks them into do.
std::vector<int> Picks(int source, int target, bool across) {
  std::vector<std::uint32_t> numbers(static_cast<std::size_t>(source));
  for (int i = 0; i < source; ++i) numbers[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
  const BITMAPINFO from = across ? Header(source, -1) : Header(1, -source);
  const DibSection to = CreateSection(across ? Header(target, 1) : Header(1, target));
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  if (!dc) BitmapCreationFailed();
  SelectedObject selected(dc.Get(), to.bitmap.Get());
  SetStretchBltMode(dc.Get(), COLORONCOLOR);
  const int width = across ? target : 1, height = across ? 1 : target;
  StretchDIBits(dc.Get(), 0, 0, width, height, 0, 0, across ? source : 1, across ? 1 : source, numbers.data(), &from,
                DIB_RGB_COLORS, SRCCOPY);
  GdiFlush();
  const auto* picked = static_cast<const std::uint32_t*>(to.bits);
  std::vector<int> result(static_cast<std::size_t>(target));
  for (int i = 0; i < target; ++i) {
    // A bottom-up column holds the lowest row first.
    const int at = across ? i : target - 1 - i;
    // Only the numbers put in can come out; a stretch that drew nothing
    // leaves 0. Kept within the line all the same, as indexes into a row.
    result[static_cast<std::size_t>(i)] = std::min(static_cast<int>(picked[at] & 0xFFFFFF), source - 1);
  }
  return result;
}

}  // namespace

StretchPicks PickedPixels(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
  return {Picks(sourceWidth, targetWidth, true), Picks(sourceHeight, targetHeight, false)};
}

}  // namespace platform
