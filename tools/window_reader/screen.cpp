#include "window_reader/screen.h"

#include "window_reader/waiting.h"

namespace window_reader {

COLORREF ScreenPixel(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  return GetPixel(ScreenDc().Get(), point.x, point.y);
}

COLORREF WaitForScreenPixel(HWND window, int x, int y, COLORREF expected) {
  COLORREF colour = CLR_INVALID;
  WaitUntil([&] { return (colour = ScreenPixel(window, x, y)) == expected; }, kScreenPatience);
  return colour;
}

void CopyFromScreen(const Canvas& canvas, int left, int top) {
  BitBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), ScreenDc().Get(), left, top, SRCCOPY);
}

}  // namespace window_reader
