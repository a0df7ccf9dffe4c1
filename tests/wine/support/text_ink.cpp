/*
 * Measures text by its pixels. TextInkSize draws black on white in a memory canvas, InkOnScreen
 * copies a piece of the screen, and both hand the canvas to InkBounds, so one threshold decides
 * what counts as ink. Each font passed in is used up by the call.
 */
#include "support/text_ink.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "window_reader/screen.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

platform::UniqueFont CreateUiFont(int height, const wchar_t* face) {
  return platform::UniqueFont(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                          DEFAULT_PITCH | FF_DONTCARE, face));
}

SIZE TextExtent(platform::UniqueFont font, const std::wstring& text) {
  const Canvas canvas(1, 1);
  const SelectedFont selected(canvas.Dc(), std::move(font));
  SIZE extent{};
  GetTextExtentPoint32W(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &extent);
  return extent;
}

SIZE TextInkSize(platform::UniqueFont font, const std::wstring& text) {
  constexpr int kMargin = 16;
  const Canvas probe(1, 1);
  SIZE extent{};
  {
    // The font goes with the canvas it was measured on: measure with a copy.
    LOGFONTW description{};
    GetObjectW(font.Get(), sizeof description, &description);
    const SelectedFont selected(probe.Dc(), platform::UniqueFont(CreateFontIndirectW(&description)));
    GetTextExtentPoint32W(probe.Dc(), text.c_str(), static_cast<int>(text.size()), &extent);
  }
  // The margin keeps ink that falls outside the extent from being cut off: an extent of 100 by 20
  // gives a canvas of 132 by 52, with the text at 16, 16.
  Canvas canvas(extent.cx + 2 * kMargin, extent.cy + 2 * kMargin);
  canvas.Fill(RGB(255, 255, 255));
  const SelectedFont selected(canvas.Dc(), std::move(font));
  SetBkMode(canvas.Dc(), TRANSPARENT);
  SetTextColor(canvas.Dc(), RGB(0, 0, 0));
  TextOutW(canvas.Dc(), kMargin, kMargin, text.c_str(), static_cast<int>(text.size()));
  return SizeOf(InkBounds(canvas, RGB(255, 255, 255)));
}

RECT InkBounds(const Canvas& canvas, COLORREF background) {
  auto differs = [&](COLORREF c) {
    // Against white, a channel of 127 counts as ink (a difference of 128) and one of 128 does not,
    // so faint smoothing at the edges is left out.
    return std::abs(GetRValue(c) - GetRValue(background)) > 127 ||
           std::abs(GetGValue(c) - GetGValue(background)) > 127 || std::abs(GetBValue(c) - GetBValue(background)) > 127;
  };
  // Starts inside out, so that the first ink pixel sets all four edges. Right and bottom are
  // exclusive: a single pixel at 5, 7 gives {5, 7, 6, 8}.
  RECT ink{canvas.Width(), canvas.Height(), 0, 0};
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      if (!differs(canvas.At(x, y))) continue;
      ink.left = std::min<LONG>(ink.left, x);
      ink.top = std::min<LONG>(ink.top, y);
      ink.right = std::max<LONG>(ink.right, x + 1);
      ink.bottom = std::max<LONG>(ink.bottom, y + 1);
    }
  }
  // Any ink makes right at least 1, so 0 means that none was found.
  if (ink.right == 0) return {};
  return ink;
}

RECT InkOnScreen(HWND window, const RECT& area) {
  POINT origin{area.left, area.top};
  ClientToScreen(window, &origin);
  const Canvas copy(area.right - area.left, area.bottom - area.top);
  CopyFromScreen(copy, origin.x, origin.y);
  return InkBounds(copy, copy.At(0, 0));
}

}  // namespace wine_test
