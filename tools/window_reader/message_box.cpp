#include "window_reader/message_box.h"

#include "platform/system/handles.h"
#include "window_reader/canvas.h"
#include "window_reader/screen.h"
#include "window_reader/waiting.h"
#include "window_reader/window_info.h"

namespace window_reader {
namespace {

// The control ids that MessageBox gives its text and its icon.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0x440;

}  // namespace

MessageBoxView ReadMessageBox(HWND box) {
  MessageBoxView view;
  view.caption = WindowText(box);
  if (HWND text = GetDlgItem(box, kTextId)) {
    view.text = WindowText(text);
  } else {
    // A dialog of the program's own: its first static text.
    for (HWND child : Children(box)) {
      if (_wcsicmp(ClassName(child).c_str(), L"Static") == 0 && IsWindowVisible(child) &&
          GetDlgCtrlID(child) != kIconId) {
        view.text = WindowText(child);
        break;
      }
    }
  }
  if (HWND icon = GetDlgItem(box, kIconId)) {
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

std::string StandardIconOnScreen(HWND box) {
  const HWND icon = GetDlgItem(box, kIconId);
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

}  // namespace window_reader
