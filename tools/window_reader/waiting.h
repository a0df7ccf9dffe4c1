// Waiting for another process to do what it is expected to do soon: how long
// to wait, and the one polling loop that every wait of the window reader and
// its users goes through.
#pragma once

#include <windows.h>

#include <functional>

namespace window_reader {

// How long a caller waits for something the program is expected to do soon
// (a window to appear, a process to end). Generous: a loaded machine can be
// slow, and a wait only lasts this long when something has gone wrong anyway.
inline constexpr DWORD kPatience = 20000;

// How long a caller waits for the screen to show what a window has drawn.
inline constexpr DWORD kScreenPatience = 5000;

// Polls CONDITION every POLL_MS until it holds or TIMEOUT_MS have passed.
// Asks once more at the end, so that a condition that came true while the
// last poll slept is not reported as a timeout.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeout_ms = kPatience, DWORD poll_ms = 20);

}  // namespace window_reader
