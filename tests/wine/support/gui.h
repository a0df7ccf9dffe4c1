// Looking at another process's windows from the test process: finding them,
// reading their text, geometry and pixels, and waiting for them. Everything
// here goes through the window manager of the shared Wine server, as a user
// (or an accessibility tool) would see the program.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wine_test {

// How long a test waits for something the program is expected to do soon
// (a window to appear, a process to end). Generous: a loaded machine can be
// slow, and a wait only lasts this long when the test is failing anyway.
inline constexpr DWORD kPatience = 20000;

// How long a test waits for the screen to show what a window has drawn.
inline constexpr DWORD kScreenPatience = 5000;

// Polls CONDITION every 20 ms until it holds or TIMEOUT_MS have passed.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeout_ms = kPatience);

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

// The colour on the screen at client point (X, Y) of WINDOW, as 0x00BBGGRR.
COLORREF ScreenPixel(HWND window, int x, int y);
// The same, once it is EXPECTED or kScreenPatience has run out: a window that
// has just been shown or changed reaches the screen a little later (Wine
// paints into a surface of the process and copies it to the display when
// the program is idle). Returns the last colour read.
COLORREF WaitForScreenPixel(HWND window, int x, int y, COLORREF expected);

// Sends MESSAGE and waits for the other process to handle it; false when it
// did not within the patience.
bool SendAndWait(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, LRESULT* result = nullptr);

// The window that has the keyboard focus in the GUI thread of WINDOW.
HWND FocusOfThreadOf(HWND window);

// A standard message box (class #32770) as the user sees it.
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
// The same, once it is EXPECTED or kScreenPatience has run out (see
// WaitForScreenPixel). Returns the last answer.
std::string WaitForStandardIcon(HWND box, const std::string& expected);
// Presses the box's OK button (id 1).
bool PressOk(HWND box);

// A 32-bit top-down bitmap selected into a memory device context, for
// drawing here and reading the pixels back.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC Dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Fill(COLORREF colour);
  COLORREF Pixel(int x, int y) const;
  // Sum of the channel differences to OTHER, which has the same size.
  long long Distance(const Canvas& other) const;

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  DWORD* bits_ = nullptr;
};

// UTF-8 for gtest messages.
std::string Narrow(const std::wstring& text);

}  // namespace wine_test
