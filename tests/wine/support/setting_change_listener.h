// A top-level window of the test that notes every WM_SETTINGCHANGE reaching
// it: what a broadcast of a changed system setting (SystemParametersInfo with
// SPIF_SENDCHANGE) delivers to every top-level window on the desktop.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/system/handles.h"

namespace wine_test {

class SettingChangeListener {
 public:
  // Registers the window class (once a process) and makes the window:
  // hidden, but top-level, so that broadcasts reach it (a message-only
  // window would get none). Fails the test when it cannot be made.
  SettingChangeListener();
  SettingChangeListener(const SettingChangeListener&) = delete;
  SettingChangeListener& operator=(const SettingChangeListener&) = delete;

  HWND Window() const { return window_.Get(); }

  // Runs this thread's message loop until a WM_SETTINGCHANGE with wParam
  // ACTION has arrived (before the call too) or TIMEOUT_MS have passed.
  bool WaitFor(UINT action, DWORD timeout_ms);
  // Whether a broadcast of this process reaches the window: without that, no
  // wait for one could ever see anything.
  bool HearsBroadcasts();
  // The wParam of every WM_SETTINGCHANGE so far, in order.
  const std::vector<WPARAM>& Seen() const { return seen_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param);
  std::vector<WPARAM> seen_;
  bool heard_check_ = false;
  platform::UniqueWindow window_;
};

}  // namespace wine_test
