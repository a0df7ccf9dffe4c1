#include "support/setting_change_listener.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wine_test {
namespace {

constexpr wchar_t kClass[] = L"nvt-setting-change-listener";

// A message of the listener's own, broadcast to see that broadcasts reach it;
// no other window knows it.
UINT CheckMessage() {
  static const UINT message = RegisterWindowMessageW(L"nvt-setting-change-listener-check");
  return message;
}

}  // namespace

SettingChangeListener::SettingChangeListener() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kClass;
  // Registered for the rest of the process: a second registration fails with
  // ERROR_CLASS_ALREADY_EXISTS, which leaves the first in place.
  if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    ADD_FAILURE() << "cannot register the listener's window class: error " << GetLastError();
    return;
  }
  // The object outlives its window, so the procedure may reach it through
  // the window's user data from WM_NCCREATE on.
  window_.Reset(CreateWindowExW(WS_EX_TOOLWINDOW, kClass, L"nvt listener", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                window_class.hInstance, this));
  if (!window_) ADD_FAILURE() << "cannot make the listener's window: error " << GetLastError();
}

bool SettingChangeListener::WaitFor(UINT action, DWORD timeout_ms) {
  const auto arrived = [&] { return std::find(seen_.begin(), seen_.end(), action) != seen_.end(); };
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    const DWORD elapsed = GetTickCount() - start;
    if (arrived() || elapsed >= timeout_ms) return arrived();
    // Sent messages, such as a broadcast, are delivered inside this wait.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, timeout_ms - elapsed, QS_ALLINPUT);
  }
}

bool SettingChangeListener::HearsBroadcasts() {
  heard_check_ = false;
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(HWND_BROADCAST, CheckMessage(), 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
  return heard_check_;
}

LRESULT CALLBACK SettingChangeListener::Procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l_param);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<SettingChangeListener*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_SETTINGCHANGE && self) {
    // No exception may unwind through the system's frames.
    try {
      self->seen_.push_back(w_param);
    } catch (...) {
    }
  }
  if (message == CheckMessage() && self) self->heard_check_ = true;
  return DefWindowProcW(window, message, w_param, l_param);
}

}  // namespace wine_test
