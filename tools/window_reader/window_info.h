// Another process's windows as the window manager of the shared Wine server
// shows them to any process: finding them, their class and text, their
// geometry, the focus of their thread, and messages sent to them with a
// bounded wait (a combo box's entries read that way).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace window_reader {

std::wstring ClassName(HWND window);
// The window's text, read with WM_GETTEXT (works across processes, also for
// controls whose text lives in the owning process).
std::wstring WindowText(HWND window);

// Top-level windows of PROCESS_ID with the class name CLASS_NAME (any class
// when empty), in z-order.
std::vector<HWND> TopLevelWindows(DWORD process_id, const std::wstring& class_name = {});

// Direct children of PARENT, in z-order (which, for the program's controls,
// is their creation order).
std::vector<HWND> Children(HWND parent);

// The window's rectangle in the client coordinates of REFERENCE.
RECT RectIn(HWND window, HWND reference);
SIZE OuterSize(HWND window);
SIZE ClientSize(HWND window);

// Sends MESSAGE and waits for the other process to handle it; false when it
// did not within the patience (waiting.h).
bool SendAndWait(HWND window, UINT message, WPARAM w_param = 0, LPARAM l_param = 0, LRESULT* result = nullptr);

// The window that has the keyboard focus in the GUI thread of WINDOW.
HWND FocusOfThreadOf(HWND window);

// The entries of a combo box of another process, in list order; nothing
// when it does not answer.
std::optional<std::vector<std::wstring>> ReadComboEntries(HWND combo);

}  // namespace window_reader
