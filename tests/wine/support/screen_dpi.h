// The screen's DPI as a program that starts gets it, and a test thread that
// sees other programs' windows in the pixels they have on the screen.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/system/handles.h"
#include "support/registry_values.h"

namespace wine_test {

// A screen of DPI for the programs started while the object lives (the test
// program keeps the one it started with). Under Wine,
// HKCU\Control Panel\Desktop "LogPixels" (REG_DWORD), which Wine reads when
// a process starts; the previous value, or its absence, is restored.
// Windows reads the DPI only when the user signs in: there nothing is
// changed, and the case runs only where the system already runs at DPI.
class ProgramScreenDpi {
 public:
  explicit ProgramScreenDpi(int dpi);

  // Empty when a program started now gets DPI; else what is missing, for
  // SKIP_UNLESS_MET or UnmetRows (support/unmet.h).
  std::string Unmet() const;

 private:
  int dpi_;
  std::optional<RegistryValueInPlace> log_pixels_;  // under Wine only
};

// The DPI this Windows runs at, as a DPI-aware program sees it (a program
// that is not aware is told 96 on systems that stretch it).
int SystemDpi();

// While it lives, the calling thread is per-monitor DPI aware. A thread that
// is not has the rectangles of a DPI-aware program's windows scaled to its
// own DPI; this one reads them, and the screen points in them, unscaled.
class PerMonitorAwareThread {
 public:
  PerMonitorAwareThread();
  ~PerMonitorAwareThread();
  PerMonitorAwareThread(const PerMonitorAwareThread&) = delete;
  PerMonitorAwareThread& operator=(const PerMonitorAwareThread&) = delete;

  // Empty when the thread became per-monitor aware; else what the system
  // lacks (SetThreadDpiAwarenessContext came with Windows 10 1607, and the
  // other calls for DPI the tests use with it).
  std::string Unmet() const;

 private:
  void* previous_ = nullptr;  // DPI_AWARENESS_CONTEXT
  bool available_ = false;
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
