/*
 * Looks at and operates windows, also those of other processes: finds them by process id, asks for
 * their text and state by message, reads their pixels from the screen and sends keyboard and mouse
 * input. Questions go through SendMessageTimeoutW with kPatience, so that a program that does not
 * answer cannot block the caller for good. What appears on the screen with a delay is polled
 * through WaitUntil. Icons are recognised by copying the screen into a Canvas and measuring its
 * distance to icons drawn into others.
 */
#include "window_reader/gui.h"

#include <cstdio>

#include "platform/system/encoding.h"

namespace window_reader {

// CONDITION runs at least once, even with a timeout of 0, and again after the deadline, so that a
// change during the last sleep still counts. It must bear being called repeatedly.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeout_ms, DWORD poll_ms) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() - start >= timeout_ms) return condition();
    Sleep(poll_ms);
  }
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  const int length = GetClassNameW(window, name, 256);
  return std::wstring(name, length > 0 ? length : 0);
}

// Without SMTO_ABORTIFHUNG: the system counts a thread as hung when it has
// not asked for a message for 5 s, which a program that has just shown its
// window on a slow machine may not have done yet since it started; the
// message would be refused at once, and the text read as empty.
std::wstring WindowText(HWND window) {
  LRESULT length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kPatience,
                           reinterpret_cast<DWORD_PTR*>(&length)))
    return {};
  // One character more than the length, for the terminator, which the size passed with WM_GETTEXT
  // includes.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  LRESULT copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                           kPatience, reinterpret_cast<DWORD_PTR*>(&copied)))
    return {};
  // The text may have changed between the two messages, so the count actually copied decides the
  // length; it leaves out the terminator.
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

namespace {

struct TopLevelSearch {
  DWORD process_id;
  std::wstring class_name;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<TopLevelSearch*>(context);
  DWORD owner_process = 0;
  GetWindowThreadProcessId(window, &owner_process);
  // TRUE goes on to the next window; FALSE would end the enumeration at the first window of
  // another process.
  if (owner_process != search.process_id) return TRUE;
  if (!search.class_name.empty() && ClassName(window) != search.class_name) return TRUE;
  search.found.push_back(window);
  return TRUE;
}

}  // namespace

// An empty CLASS_NAME takes windows of every class. EnumWindows calls back before it returns, so
// the search can live on the stack.
std::vector<HWND> TopLevelWindows(DWORD process_id, const std::wstring& class_name) {
  TopLevelSearch search{process_id, class_name, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Direct children only, from the top of the Z order down.
std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

RECT RectIn(HWND window, HWND reference) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // The rectangle is converted as its two corner points. A null REFERENCE leaves it in screen
  // coordinates.
  MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

SIZE OuterSize(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

SIZE ClientSize(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  // A client rectangle starts at (0, 0), so its right and bottom are the size.
  return {rect.right, rect.bottom};
}

// Reads the screen itself, so a window lying over this one supplies the colour.
COLORREF ScreenPixel(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  return GetPixel(ScreenDc().Get(), point.x, point.y);
}

// Returns the last colour read, matching or not, so that the caller can report what was there
// instead.
COLORREF WaitForScreenPixel(HWND window, int x, int y, COLORREF expected) {
  COLORREF colour = CLR_INVALID;
  WaitUntil([&] { return (colour = ScreenPixel(window, x, y)) == expected; }, kScreenPatience);
  return colour;
}

bool SendAndWait(HWND window, UINT message, WPARAM w_param, LPARAM l_param, LRESULT* result) {
  DWORD_PTR answer = 0;
  const bool handled = SendMessageTimeoutW(window, message, w_param, l_param, SMTO_NORMAL, kPatience, &answer) != 0;
  // RESULT is written in both cases; only the return value tells an answer of 0 from a message
  // that was not handled.
  if (result) *result = static_cast<LRESULT>(answer);
  return handled;
}

// Focus belongs to a thread's input state, and GetFocus would answer only for the calling
// thread's.
HWND FocusOfThreadOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

MessageBoxView ReadMessageBox(HWND box) {
  MessageBoxView view;
  view.caption = WindowText(box);
  if (HWND text = GetDlgItem(box, 0xFFFF)) {
    view.text = WindowText(text);
  } else {
    // A dialog of the program's own: its first static text.
    for (HWND child : Children(box)) {
      // Window class names do not depend on case. Control 0x440 is read as the icon below and is a
      // static control too, so it must not be taken for the text.
      if (_wcsicmp(ClassName(child).c_str(), L"Static") == 0 && IsWindowVisible(child) &&
          GetDlgCtrlID(child) != 0x440) {
        view.text = WindowText(child);
        break;
      }
    }
  }
  if (HWND icon = GetDlgItem(box, 0x440)) {
    LRESULT handle = 0;
    SendAndWait(icon, STM_GETICON, 0, 0, &handle);
    view.icon = reinterpret_cast<HICON>(handle);
    // A visible control without an icon in it does not count as showing one.
    view.icon_shown = IsWindowVisible(icon) && view.icon != nullptr;
  }
  for (HWND child : Children(box)) {
    // Any visible child of class Button is listed, in Z order, which takes in check boxes and
    // group boxes as well.
    if (_wcsicmp(ClassName(child).c_str(), L"Button") == 0 && IsWindowVisible(child))
      view.buttons.push_back(WindowText(child));
  }
  return view;
}

Canvas::Canvas(int width, int height, int bits) : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // Negative for rows from the top down, so that y counts in the same direction as on the screen
  // copied into it.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bits);
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  pixels_ = static_cast<BYTE*>(pixels);
  if (dc_ && bitmap_) selected_.emplace(dc_.Get(), bitmap_.Get());
}

COLORREF Canvas::At(int x, int y) const {
  if (!pixels_) return CLR_INVALID;
  GdiFlush();
  DWORD word = 0;
  CopyMemory(&word, pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 4, 4);
  return RGB(word >> 16 & 0xFF, word >> 8 & 0xFF, word & 0xFF);
}

void Canvas::Fill(COLORREF colour) {
  if (!pixels_) return;
  GdiFlush();
  // COLORREF keeps red in the low byte, the bitmap keeps blue there: RGB(224, 96, 0), which is
  // 0x000060E0, is stored as 0x00E06000.
  const DWORD word = static_cast<DWORD>(GetRValue(colour)) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width_) * height_; ++i) CopyMemory(pixels_ + i * 4, &word, 4);
}

// Both canvases must have pixels and be of one size. Channel bytes 10, 20, 30 against 12, 20, 25
// add 2 + 0 + 5 = 7.
long long Canvas::Distance(const Canvas& other) const {
  GdiFlush();
  long long sum = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(width_) * height_ * 4; i += 4) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      const int a = pixels_[i + channel], b = other.pixels_[i + channel];
      sum += a > b ? a - b : b - a;
    }
  }
  return sum;
}

void CopyFromScreen(const Canvas& canvas, int left, int top) {
  BitBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), ScreenDc().Get(), left, top, SRCCOPY);
}

// Draws each standard icon on the background found on the screen and names the one with the
// smallest distance. The result is empty when the icon is missing, hidden or unlike all four.
std::string StandardIconOnScreen(HWND box) {
  const HWND icon = GetDlgItem(box, 0x440);
  if (!icon || !IsWindowVisible(icon)) return {};
  RECT rect{};
  GetWindowRect(icon, &rect);
  const int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
  const Canvas screen(width, height);
  CopyFromScreen(screen, rect.left, rect.top);
  // The icons' corners are transparent: there the control's background shows.
  const COLORREF background = screen.At(0, 0);

  const struct {
    const char* name;
    LPCWSTR id;
  } icons[] = {
      {"error", IDI_ERROR}, {"warning", IDI_WARNING}, {"information", IDI_INFORMATION}, {"question", IDI_QUESTION}};
  std::string best;
  long long best_distance = -1;
  for (const auto& candidate : icons) {
    Canvas drawn(width, height);
    const platform::UniqueBrush brush(CreateSolidBrush(background));
    const RECT all{0, 0, width, height};
    FillRect(drawn.Dc(), &all, brush.Get());
    DrawIconEx(drawn.Dc(), 0, 0, LoadIconW(nullptr, candidate.id), width, height, 0, nullptr, DI_NORMAL);
    const long long distance = drawn.Distance(screen);
    // -1 stands for no candidate yet. On a tie the earlier entry of the table stays.
    if (best_distance < 0 || distance < best_distance) {
      best_distance = distance;
      best = candidate.name;
    }
  }
  // Allow a little for blending at the edges, not another picture.
  const long long close_enough = static_cast<long long>(width) * height * 3 * 4;
  // The limit is an average difference of 4 per channel: for a 32x32 icon, 32 * 32 * 3 * 4 =
  // 12288.
  return best_distance <= close_enough ? best : std::string();
}

std::string WaitForStandardIcon(HWND box, const std::string& expected) {
  std::string shown;
  WaitUntil([&] { return (shown = StandardIconOnScreen(box)) == expected; }, kScreenPatience);
  return shown;
}

// Posted, because sending would wait until the click had been handled. True means only that the
// message was queued.
bool PressOk(HWND box) {
  HWND ok = GetDlgItem(box, IDOK);
  return ok && PostMessageW(ok, BM_CLICK, 0, 0);
}

// Nothing when the combo box does not answer or reports an error; an empty list when it has no
// entries.
std::optional<std::vector<std::wstring>> ReadComboEntries(HWND combo) {
  LRESULT count = 0;
  if (!SendAndWait(combo, CB_GETCOUNT, 0, 0, &count) || count < 0) return std::nullopt;
  std::vector<std::wstring> entries;
  for (LRESULT i = 0; i < count; ++i) {
    // The wide message: Wine 8 hands the ANSI one across processes as UTF-16.
    wchar_t text[1024] = {};
    LRESULT length = 0;
    SendAndWait(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text), &length);
    // An entry that reports an error is kept as an empty string, so that positions in the list
    // still match the combo box.
    entries.emplace_back(text, length > 0 ? static_cast<std::size_t>(length) : 0);
  }
  return entries;
}

void PressKey(WORD key, bool shift) {
  INPUT inputs[4] = {};
  int count = 0;
  auto add = [&](WORD virtual_key, bool up) {
    inputs[count].type = INPUT_KEYBOARD;
    inputs[count].ki.wVk = virtual_key;
    inputs[count].ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
    inputs[count].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ++count;
  };
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  // One call for the whole sequence keeps other input from coming between Shift and the key. The
  // input goes to whatever window has the focus.
  SendInput(static_cast<UINT>(count), inputs, sizeof(INPUT));
}

void ClickAt(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  // Absolute coordinates run from 0 to 65535 across the primary screen.
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[3] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_MOUSE;
    // Dividing by width - 1 maps the last pixel to the end of the range: on a 1024-pixel screen, x
    // = 1023 gives 65535.
    input.mi.dx = MulDiv(point.x, 65535, width - 1);
    input.mi.dy = MulDiv(point.y, 65535, height - 1);
  }
  // The move comes first, since the button events carry no move flag and take effect where the
  // pointer is.
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  SendInput(3, inputs, sizeof(INPUT));
}

// The digits are in COLORREF order, blue first: pure red prints as 0x0000FF.
std::string Hex(COLORREF colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06lX", static_cast<unsigned long>(colour));
  return text;
}

// Position, then size: left 10, top 20, right 110, bottom 70 gives "(10,20 100x50)".
std::string RectText(const RECT& rect) {
  char text[64];
  std::snprintf(text, sizeof text, "(%ld,%ld %ldx%ld)", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
  return text;
}

std::string Narrow(const std::wstring& text) { return platform::WideToUtf8(text); }

}  // namespace window_reader
