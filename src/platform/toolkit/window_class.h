// Shared pieces of window classes and of creating their windows.
#pragma once

#include <windows.h>

namespace platform {

// The program's 32 x 32 icon from its resources (id 1), or the system's.
HICON LoadProgramIcon();

// Registers the window class CLASS_NAME of this module with PROCEDURE, the
// program's icon and the arrow cursor, unless it is registered already (a
// second form of the class, or a second application object in a test).
void RegisterWindowClass(const wchar_t* className, WNDPROC procedure);

// The object a window of the program's classes belongs to: the creation
// parameter, stored with the window as WM_NCCREATE arrives (MESSAGE and
// L_PARAM are the window procedure's), so that every later message finds
// it; nullptr for the few messages before WM_NCCREATE.
void* WindowOwner(HWND window, UINT message, LPARAM lParam);

// Creates a window as CreateWindowExW does, and raises EOSError when the
// system creates none: with the system's error code and its description, or
// with the window text when the system gives no code. Without a window, an
// object of the window layer would go on as if it had one, showing nothing.
HWND CreateWindowOrRaise(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int left, int top,
                         int width, int height, HWND parent, void* createParam);

// The same for a child of PARENT (STYLE has WS_CHILD) with the id ID: what
// GetDlgItem finds it by, and what its notifications carry.
HWND CreateChildOrRaise(const wchar_t* className, const wchar_t* text, DWORD style, int left, int top, int width,
                        int height, HWND parent, int id);

}  // namespace platform
