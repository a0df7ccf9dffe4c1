// Keeps the program's other windows from taking input while a modal box is
// open: they are disabled for the scope and enabled again afterwards.
#pragma once

#include <windows.h>

#include <exception>
#include <vector>

namespace platform {

class TaskWindowsDisabled {
 public:
  // Raises std::bad_alloc when the list of windows cannot grow; the windows
  // disabled so far are enabled again first.
  explicit TaskWindowsDisabled(HWND owner) : owner_(owner) {
    EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(this));
    if (error_) {
      EnableAgain();
      std::rethrow_exception(error_);
    }
  }
  ~TaskWindowsDisabled() { EnableAgain(); }
  TaskWindowsDisabled(const TaskWindowsDisabled&) = delete;
  TaskWindowsDisabled& operator=(const TaskWindowsDisabled&) = delete;

 private:
  // A system callback: the error of a list that cannot grow stops the
  // enumeration and is raised again by the constructor, outside the system.
  // A window is listed before it is disabled, so none stays disabled.
  static BOOL CALLBACK Collect(HWND window, LPARAM self) {
    auto* me = reinterpret_cast<TaskWindowsDisabled*>(self);
    if (window == me->owner_ || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
    try {
      me->disabled_.push_back(window);
    } catch (...) {
      me->error_ = std::current_exception();
      return FALSE;
    }
    EnableWindow(window, FALSE);
    return TRUE;
  }
  void EnableAgain() noexcept {
    for (HWND window : disabled_) EnableWindow(window, TRUE);
    disabled_.clear();
  }
  HWND owner_;
  std::vector<HWND> disabled_;
  std::exception_ptr error_;
};

}  // namespace platform
