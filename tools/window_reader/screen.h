// The screen as the user sees it: its device context, the colour of a
// window's pixel on it, and its pixels copied into a canvas. What a program
// has drawn reaches the screen a little later (Wine paints into a surface of
// the process and copies it to the display when the program is idle), so
// what is read here is what the user would see, not what the program meant.
#pragma once

#include <windows.h>

#include "platform/system/device_context.h"
#include "window_reader/canvas.h"

namespace window_reader {

// The screen's device context for as long as the object lives.
class ScreenDc : public platform::WindowDc {
 public:
  ScreenDc() : WindowDc(nullptr) {}
};

// The colour on the screen at client point (X, Y) of WINDOW, as 0x00BBGGRR.
COLORREF ScreenPixel(HWND window, int x, int y);
// The same, once it is EXPECTED or kScreenPatience (waiting.h) has run out:
// a window that has just been shown or changed reaches the screen a little
// later. Returns the last colour read.
COLORREF WaitForScreenPixel(HWND window, int x, int y, COLORREF expected);

// Copies the screen's pixels from (LEFT, TOP) on into the whole of CANVAS.
void CopyFromScreen(const Canvas& canvas, int left, int top);

}  // namespace window_reader
