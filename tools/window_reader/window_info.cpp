#include "window_reader/window_info.h"

#include "window_reader/waiting.h"

namespace window_reader {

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
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  LRESULT copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                           kPatience, reinterpret_cast<DWORD_PTR*>(&copied)))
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

bool SendAndWait(HWND window, UINT message, WPARAM w_param, LPARAM l_param, LRESULT* result) {
  DWORD_PTR answer = 0;
  const bool handled = SendMessageTimeoutW(window, message, w_param, l_param, SMTO_NORMAL, kPatience, &answer) != 0;
  if (result) *result = static_cast<LRESULT>(answer);
  return handled;
}

HWND FocusOfThreadOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

std::optional<std::vector<std::wstring>> ReadComboEntries(HWND combo) {
  LRESULT count = 0;
  if (!SendAndWait(combo, CB_GETCOUNT, 0, 0, &count) || count < 0) return std::nullopt;
  std::vector<std::wstring> entries;
  for (LRESULT i = 0; i < count; ++i) {
    // The wide message: Wine 8 hands the ANSI one across processes as UTF-16.
    wchar_t text[1024] = {};
    LRESULT length = 0;
    SendAndWait(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text), &length);
    entries.emplace_back(text, length > 0 ? static_cast<std::size_t>(length) : 0);
  }
  return entries;
}

}  // namespace window_reader
