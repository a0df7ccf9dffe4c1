// window_probe.exe TITLE-PREFIX [TIMEOUT-MS]
//
// Waits until a visible top-level window exists whose title starts with
// TITLE-PREFIX (case-sensitive) and is painted: neither it nor any of its
// child windows has an update region left, and its thread has answered a
// message sent after that. Polls every 100 ms for at most TIMEOUT-MS (default
// 60000). Prints the title found, then on a second line the window's
// rectangle on the screen, in its pixels: LEFT TOP WIDTH HEIGHT. Exit code: 0 found and
// painted, 1 not in time, 2 wrong arguments.
//
// scripts/run.sh uses it because windows inside a Wine virtual desktop are
// not X windows, so X tools cannot see them; the rectangle tells it which
// pixels of the desktop to watch.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
  std::wstring prefix;
  std::wstring found;
  HWND window = nullptr;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  if (!IsWindowVisible(window)) return TRUE;
  wchar_t title[512] = {};
  const int length = GetWindowTextW(window, title, 512);
  if (length >= static_cast<int>(search.prefix.size()) &&
      std::wcsncmp(title, search.prefix.c_str(), search.prefix.size()) == 0) {
    search.found.assign(title, length);
    search.window = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CheckChildPainted(HWND child, LPARAM context) {
  auto& painted = *reinterpret_cast<bool*>(context);
  if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) {
    painted = false;
    return FALSE;
  }
  return TRUE;
}

// The window and its children have nothing left to paint, and its thread is
// not stuck: a message sent afterwards came back.
bool IsPainted(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE)) return false;
  bool painted = true;
  EnumChildWindows(window, CheckChildPainted, reinterpret_cast<LPARAM>(&painted));
  DWORD_PTR answer = 0;
  return painted && SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer) != 0;
}

void print_utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size > 0 ? size : 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  std::printf("%s\n", bytes.c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2 || argc > 3 || argv[1][0] == L'\0') {
    std::fprintf(stderr, "usage: window_probe TITLE-PREFIX [TIMEOUT-MS]\n");
    return 2;
  }
  // The rectangle in the screen's own pixels, also for a program that draws
  // at a DPI other than 96: a probe that is not DPI aware would be given it
  // scaled to 96 DPI.
  SetProcessDPIAware();
  Search search{argv[1], {}, nullptr};
  const ULONGLONG timeout = argc == 3 ? std::wcstoull(argv[2], nullptr, 10) : 60000;
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    search.found.clear();
    search.window = nullptr;
    EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
    RECT rect{};
    if (search.window && IsPainted(search.window) && GetWindowRect(search.window, &rect)) {
      print_utf8(search.found);
      std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
      return 0;
    }
    if (GetTickCount64() - start >= timeout) return 1;
    Sleep(100);
  }
}
