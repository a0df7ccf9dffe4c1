// Pixels per inch: the one rule that turns design values (pixels at 96 DPI)
// into pixels at a window's DPI, and the system calls that tell a window's
// DPI and measure at it. The calls of systems later than Windows XP x64 are
// looked up at run time; without them the screen's DPI stands for every
// window.
#pragma once

#include "platform/system/handles.h"
#include "platform/system/native.h"

namespace platform {

// The DPI that design values are given for.
inline constexpr int kDesignDpi = 96;

// WM_DPICHANGED: the window has moved to a monitor of another DPI (new DPI in
// the high word of wParam, the suggested outer rectangle at lParam). Sent
// only to a program that declares per-monitor awareness (Windows 8.1 on).
inline constexpr unsigned kDpiChangedMessage = 0x02E0;

// A design value at DPI: MulDiv(value, dpi, 96), rounded to the nearest
// pixel, halves away from zero. The identity at 96.
int ScaleForDpi(int value, int dpi);
// Pixels at DPI back in design values, by the same rounding. For a DPI of 96
// or more it gives back exactly the value that ScaleForDpi was given.
int DesignValueAt(int pixels, int dpi);

// The screen's DPI (LOGPIXELSY), which every window has on systems that know
// no other.
int SystemDpi();
// The DPI of the monitor that the window is on (GetDpiForWindow, Windows 10
// 1607 on), or the screen's.
int WindowDpi(NativeWindow window);

// The outer size of a window of these styles around a client area of
// CLIENT_WIDTH x CLIENT_HEIGHT pixels, with the frame and title bar measured
// at DPI (AdjustWindowRectExForDpi, Windows 10 1607 on); on earlier systems
// with the system's frame.
struct OuterSize {
  int width, height;
};
OuterSize OuterSizeForClient(int clientWidth, int clientHeight, unsigned long style, unsigned long exStyle, int dpi);

// The system's message font at DPI: SystemParametersInfoForDpi (Windows 10
// 1607 on), or the system-DPI font with its height scaled from the screen's
// DPI to DPI.
UniqueFont CreateMessageFont(int dpi);

// Lets the system scale the window's title bar and frame when it moves to a
// monitor of another DPI (EnableNonClientDpiScaling, needed under Windows
// 10 1607's first per-monitor mode; later modes do it by themselves). Call it
// while the window handles WM_NCCREATE. Does nothing where it is missing.
void EnableNonClientScaling(NativeWindow window);

}  // namespace platform
