// Keys and clicks sent the way the keyboard and the mouse send them
// (SendInput), so that the program sees them in its message loop with the
// keyboard state, activation and focus that go with them, as a user's would.
#pragma once

#include <windows.h>

namespace window_reader {

// Presses KEY, with Shift held when SHIFT. It goes to the window in the
// foreground.
void PressKey(WORD key, bool shift = false);

// Clicks the left mouse button at client point (X, Y) of WINDOW: the system
// activates the window under it and gives it the focus, as a user's click
// would.
void ClickAt(HWND window, int x, int y);

}  // namespace window_reader
