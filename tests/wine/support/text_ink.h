// Text as it is drawn: the program's window font made here, the size of a
// text in a font, and where text has put ink, on a canvas or on the screen.
// A font that differs from the one expected, or a glyph cut off by its
// control, shows as ink of another size.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "platform/system/device_context.h"
#include "platform/system/handles.h"
#include "window_reader/canvas.h"

namespace wine_test {

// The face of the program's window font.
inline constexpr wchar_t kUiFontFace[] = L"ＭＳ Ｐゴシック";

// A font as the program makes its window font: Shift-JIS, normal weight,
// HEIGHT (negative: the em height) in pixels.
platform::UniqueFont CreateUiFont(int height, const wchar_t* face = kUiFontFace);

// FONT selected into DC for as long as the object lives, then taken out
// again and deleted.
class SelectedFont {
 public:
  SelectedFont(HDC dc, platform::UniqueFont font) : font_(std::move(font)), selected_(dc, font_.Get()) {}

 private:
  platform::UniqueFont font_;
  platform::SelectedObject selected_;  // goes first, so the font is no longer in use when deleted
};

// TEXT's extent in FONT (GetTextExtentPoint32).
SIZE TextExtent(platform::UniqueFont font, const std::wstring& text);
// The size of the ink that TEXT leaves when drawn in FONT, black on white.
SIZE TextInkSize(platform::UniqueFont font, const std::wstring& text);

// The smallest rectangle of CANVAS (32-bit) that holds every pixel differing
// from BACKGROUND by more than half the range in some channel; empty (all 0)
// when there is none.
RECT InkBounds(const window_reader::Canvas& canvas, COLORREF background);
// The same of AREA (client coordinates of WINDOW) as the screen shows it,
// against the colour of AREA's top-left pixel; in AREA's coordinates.
RECT InkOnScreen(HWND window, const RECT& area);

inline SIZE SizeOf(const RECT& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }

}  // namespace wine_test
