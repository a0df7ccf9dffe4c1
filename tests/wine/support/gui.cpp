#include "support/gui.h"

namespace wine_test {

bool WaitUntil(const std::function<bool()>& condition, DWORD timeout_ms) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() - start >= timeout_ms) return condition();
    Sleep(20);
  }
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  const int length = GetClassNameW(window, name, 256);
  return std::wstring(name, length > 0 ? length : 0);
}

std::wstring WindowText(HWND window) {
  LRESULT length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kPatience,
                           reinterpret_cast<DWORD_PTR*>(&length)))
    return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  LRESULT copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, kPatience, reinterpret_cast<DWORD_PTR*>(&copied)))
    return {};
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
  if (owner_process != search.process_id) return TRUE;
  if (!search.class_name.empty() && ClassName(window) != search.class_name) return TRUE;
  search.found.push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD process_id, const std::wstring& class_name) {
  TopLevelSearch search{process_id, class_name, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

RECT RectIn(HWND window, HWND reference) {
  RECT rect{};
  GetWindowRect(window, &rect);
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
  return {rect.right, rect.bottom};
}

COLORREF ScreenPixel(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return colour;
}

COLORREF WaitForScreenPixel(HWND window, int x, int y, COLORREF expected) {
  COLORREF colour = CLR_INVALID;
  WaitUntil([&] { return (colour = ScreenPixel(window, x, y)) == expected; }, kScreenPatience);
  return colour;
}

bool SendAndWait(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  DWORD_PTR answer = 0;
  const bool handled =
      SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kPatience, &answer) != 0;
  if (result) *result = static_cast<LRESULT>(answer);
  return handled;
}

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
      if (_wcsicmp(ClassName(child).c_str(), L"Static") == 0 && IsWindowVisible(child) && GetDlgCtrlID(child) != 0x440) {
        view.text = WindowText(child);
        break;
      }
    }
  }
  if (HWND icon = GetDlgItem(box, 0x440)) {
    LRESULT handle = 0;
    SendAndWait(icon, STM_GETICON, 0, 0, &handle);
    view.icon = reinterpret_cast<HICON>(handle);
    view.icon_shown = IsWindowVisible(icon) && view.icon != nullptr;
  }
  for (HWND child : Children(box)) {
    if (_wcsicmp(ClassName(child).c_str(), L"Button") == 0 && IsWindowVisible(child))
      view.buttons.push_back(WindowText(child));
  }
  return view;
}

Canvas::Canvas(int width, int height) : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
  old_ = SelectObject(dc_, bitmap_);
}

Canvas::~Canvas() {
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

void Canvas::Fill(COLORREF colour) {
  GdiFlush();
  const DWORD bgr = static_cast<DWORD>(GetRValue(colour)) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
  for (int i = 0; i < width_ * height_; ++i) bits_[i] = bgr;
}

COLORREF Canvas::Pixel(int x, int y) const {
  GdiFlush();
  const DWORD bgr = bits_[y * width_ + x];
  return RGB(bgr >> 16 & 0xFF, bgr >> 8 & 0xFF, bgr & 0xFF);
}

long long Canvas::Distance(const Canvas& other) const {
  GdiFlush();
  long long sum = 0;
  for (int i = 0; i < width_ * height_; ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = (bits_[i] >> shift) & 0xFF, b = (other.bits_[i] >> shift) & 0xFF;
      sum += a > b ? a - b : b - a;
    }
  }
  return sum;
}

std::string StandardIconOnScreen(HWND box) {
  const HWND icon = GetDlgItem(box, 0x440);
  if (!icon || !IsWindowVisible(icon)) return {};
  RECT rect{};
  GetWindowRect(icon, &rect);
  const int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
  Canvas screen(width, height);
  HDC screen_dc = GetDC(nullptr);
  BitBlt(screen.Dc(), 0, 0, width, height, screen_dc, rect.left, rect.top, SRCCOPY);
  // The icons' corners are transparent: there the control's background shows.
  const COLORREF background = GetPixel(screen_dc, rect.left, rect.top);
  ReleaseDC(nullptr, screen_dc);

  const struct {
    const char* name;
    LPCWSTR id;
  } icons[] = {{"error", IDI_ERROR}, {"warning", IDI_WARNING}, {"information", IDI_INFORMATION},
               {"question", IDI_QUESTION}};
  std::string best;
  long long best_distance = -1;
  for (const auto& candidate : icons) {
    Canvas drawn(width, height);
    HBRUSH brush = CreateSolidBrush(background);
    const RECT all{0, 0, width, height};
    FillRect(drawn.Dc(), &all, brush);
    DeleteObject(brush);
    DrawIconEx(drawn.Dc(), 0, 0, LoadIconW(nullptr, candidate.id), width, height, 0, nullptr, DI_NORMAL);
    const long long distance = drawn.Distance(screen);
    if (best_distance < 0 || distance < best_distance) {
      best_distance = distance;
      best = candidate.name;
    }
  }
  // Allow a little for blending at the edges, not another picture.
  const long long close_enough = static_cast<long long>(width) * height * 3 * 4;
  return best_distance <= close_enough ? best : std::string();
}

std::string WaitForStandardIcon(HWND box, const std::string& expected) {
  std::string shown;
  WaitUntil([&] { return (shown = StandardIconOnScreen(box)) == expected; }, kScreenPatience);
  return shown;
}

bool PressOk(HWND box) {
  HWND ok = GetDlgItem(box, IDOK);
  return ok && PostMessageW(ok, BM_CLICK, 0, 0);
}

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                      nullptr);
  return narrow;
}

}  // namespace wine_test
