// A standard message box (class #32770) of another process as the user sees
// it: its caption, text, icon and buttons, which of the system's icons shows
// on the screen, and its OK button pressed.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace window_reader {

struct MessageBoxView {
  std::wstring caption;
  std::wstring text;        // static id 0xFFFF, else the first visible static text
  bool icon_shown = false;  // static id 0x440, visible and holding an icon
  HICON icon = nullptr;
  std::vector<std::wstring> buttons;  // captions of the visible push buttons
};
MessageBoxView ReadMessageBox(HWND box);

// Which of the system's standard icons the icon control of a message box
// shows on the screen: each is drawn here, on the control's background, and
// compared with the screen. "error", "warning", "information" or "question";
// empty when none of them matches.
std::string StandardIconOnScreen(HWND box);
// The same, once it is EXPECTED or kScreenPatience (waiting.h) has run out:
// a box that has just opened reaches the screen a little later. Returns the
// last answer.
std::string WaitForStandardIcon(HWND box, const std::string& expected);

// Presses the box's OK button (id 1).
bool PressOk(HWND box);

}  // namespace window_reader
