// Looking at another process's windows from outside: finding them, reading
// their text, geometry and pixels, pressing keys, and waiting for them.
// Everything here goes through the window manager of the shared Wine server,
// as a user (or an accessibility tool) would see the program.
//
// Nothing here reports to a test framework or knows of one: the Wine tests
// and the benchmarks' probe stand on it, each with its own layer above.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/device_context.h"
#include "platform/system/handles.h"

namespace window_reader {

// How long a caller waits for something the program is expected to do soon
// (a window to appear, a process to end). Generous: a loaded machine can be
// slow, and a wait only lasts this long when something has gone wrong anyway.
inline constexpr DWORD kPatience = 20000;

// How long a caller waits for the screen to show what a window has drawn.
inline constexpr DWORD kScreenPatience = 5000;

// Polls CONDITION every POLL_MS until it holds or TIMEOUT_MS have passed.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeout_ms = kPatience, DWORD poll_ms = 20);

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
bool SendAndWait(HWND window, UINT message, WPARAM w_param = 0, LPARAM l_param = 0, LRESULT* result = nullptr);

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

// The entries of a combo box of another process, in list order; nothing
// when it does not answer.
std::optional<std::vector<std::wstring>> ReadComboEntries(HWND combo);

// Presses KEY the way the keyboard does (SendInput), with Shift held when
// SHIFT, so that the program sees it in its message loop with the keyboard
// state that goes with it. It goes to the window in the foreground.
void PressKey(WORD key, bool shift = false);
// Clicks the left mouse button at client point (X, Y) of WINDOW the way the
// mouse does (SendInput): the system activates the window under it and gives
// it the focus, as a user's click would.
void ClickAt(HWND window, int x, int y);

// The screen's device context for as long as the object lives.
class ScreenDc : public platform::WindowDc {
 public:
  ScreenDc() : WindowDc(nullptr) {}
};

// A top-down bitmap section of WIDTH x HEIGHT at BITS per pixel (24 or 32),
// selected into a memory device context of its own.
class Canvas {
 public:
  Canvas(int width, int height, int bits = 32);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  // False when the system gave no bitmap or device context.
  bool Valid() const { return bitmap_ && dc_; }
  HDC Dc() const { return dc_.Get(); }
  HBITMAP Bitmap() const { return bitmap_.Get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixels, rows from the top, each padded to 4 bytes.
  BYTE* Pixels() const { return pixels_; }
  // The colour of pixel (X, Y) of a 32-bit canvas, as 0x00BBGGRR, once GDI
  // has finished drawing; CLR_INVALID when there are no pixels.
  COLORREF At(int x, int y) const;
  // Paints every pixel of a 32-bit canvas in COLOUR.
  void Fill(COLORREF colour);
  // Sum of the channel differences to OTHER, a 32-bit canvas of the same size.
  long long Distance(const Canvas& other) const;

 private:
  int width_, height_;
  // Given back in reverse: the bitmap taken out of the device context, then
  // deleted, then the device context.
  platform::UniqueMemoryDc dc_;
  platform::UniqueBitmap bitmap_;
  std::optional<platform::SelectedObject> selected_;
  BYTE* pixels_ = nullptr;
};

// Copies the screen's pixels from (LEFT, TOP) on into the whole of CANVAS.
void CopyFromScreen(const Canvas& canvas, int left, int top);

// Texts for reports: a colour as 0x00BBGGRR, a rectangle as
// (left,top widthxheight).
std::string Hex(COLORREF colour);
std::string RectText(const RECT& rect);

// UTF-8 for reports and the console.
std::string Narrow(const std::wstring& text);

}  // namespace window_reader
