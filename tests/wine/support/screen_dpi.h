// The screen's DPI as Wine gives it to a program that starts, and a test
// thread that sees other programs' windows in the pixels they have on the
// screen.
#pragma once

#include <windows.h>

#include "platform/system/handles.h"
#include "support/registry_values.h"

namespace wine_test {

// HKCU\Control Panel\Desktop "LogPixels" (REG_DWORD) set to DPI for as long
// as the object lives: Wine reads it when a process starts, so a program
// started meanwhile runs on a screen of that DPI (the test program keeps the
// one it started with). The previous value, or its absence, is restored.
class ProgramScreenDpi : public RegistryValueInPlace {
 public:
  explicit ProgramScreenDpi(int dpi);
};

// While it lives, the calling thread is per-monitor DPI aware. A thread that
// is not has the rectangles of a DPI-aware program's windows scaled to its
// own DPI; this one reads them, and the screen points in them, unscaled.
class PerMonitorAwareThread {
 public:
  PerMonitorAwareThread();
  ~PerMonitorAwareThread();
  PerMonitorAwareThread(const PerMonitorAwareThread&) = delete;
  PerMonitorAwareThread& operator=(const PerMonitorAwareThread&) = delete;

 private:
  void* previous_ = nullptr;  // DPI_AWARENESS_CONTEXT
};

// Sends WM_DPICHANGED to WINDOW of process PROCESS_ID, as the system does
// when the window moves to a monitor of DPI: the new DPI in wParam, the
// suggested outer rectangle SUGGESTED (screen pixels) behind lParam. Returns
// once the window has handled it; false, with a failure, when it could not
// be sent.
bool SendDpiChanged(HWND window, DWORD process_id, int dpi, const RECT& suggested);

// The outer size of a window with WINDOW's styles around a client area of
// 0 x 0 at DPI: what its frame and title bar take at that DPI.
SIZE FrameAtDpi(HWND window, int dpi);

// The system's message font (NONCLIENTMETRICS lfMessageFont) at DPI, as the
// system gives it to a program that draws at that DPI.
platform::UniqueFont CreateMessageFontForDpi(int dpi);

}  // namespace wine_test
