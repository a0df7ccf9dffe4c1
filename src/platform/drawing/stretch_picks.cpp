#include "platform/drawing/stretch_picks.h"

#include <cstdint>

#include "platform/drawing/device_bitmap.h"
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

// A bitmap selected into a device context through CALLS, and the one it
// replaced selected back on every path. A failed selection raises.
class Selection {
 public:
  Selection(const StretchCalls& calls, HDC dc, HGDIOBJ object) : calls_(calls), dc_(dc) {
    SetLastError(ERROR_SUCCESS);
    previous_ = calls_.select(dc_, object);
    if (!previous_ || previous_ == HGDI_ERROR) BitmapCreationFailed();
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() { calls_.select(dc_, previous_); }

 private:
  const StretchCalls& calls_;
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

// Stretches a line of SOURCE pixels numbered 0, 1, ... into TARGET pixels,
// along the rows (ACROSS) or down a column, and reads each target pixel's
// number. The source runs top-down and the target bottom-up, as a picture's
// rows and the box-sized copy that drawing shrinks them into do.
std::vector<int> Picks(int source, int target, bool across, const StretchCalls& calls) {
  std::vector<std::uint32_t> numbers(static_cast<std::size_t>(source));
  for (int i = 0; i < source; ++i) numbers[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
  const BITMAPINFO from = across ? Header(source, -1) : Header(1, -source);
  const DibSection to = CreateSection(across ? Header(target, 1) : Header(1, target));
  SetLastError(ERROR_SUCCESS);
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  if (!dc) BitmapCreationFailed();
  {
    Selection selected(calls, dc.Get(), to.bitmap.Get());
    SetStretchBltMode(dc.Get(), COLORONCOLOR);
    const int width = across ? target : 1, height = across ? 1 : target;
    SetLastError(ERROR_SUCCESS);
    const int lines = calls.stretch(dc.Get(), 0, 0, width, height, 0, 0, across ? source : 1, across ? 1 : source,
                                    numbers.data(), &from, DIB_RGB_COLORS, SRCCOPY);
    if (lines == 0 || lines == static_cast<int>(GDI_ERROR)) BitmapCreationFailed();
    GdiFlush();
  }
  const auto* picked = static_cast<const std::uint32_t*>(to.bits);
  std::vector<int> result(static_cast<std::size_t>(target));
  for (int i = 0; i < target; ++i) {
    // A bottom-up column holds the lowest row first.
    const std::uint32_t number = picked[across ? i : target - 1 - i] & 0xFFFFFF;
    if (number >= static_cast<std::uint32_t>(source)) {
      SetLastError(ERROR_SUCCESS);
      BitmapCreationFailed();
    }
    result[static_cast<std::size_t>(i)] = static_cast<int>(number);
  }
  return result;
}

}  // namespace

StretchPicks PickedPixels(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                          const StretchCalls& calls) {
  return {Picks(sourceWidth, targetWidth, true, calls), Picks(sourceHeight, targetHeight, false, calls)};
}

}  // namespace platform
