#include "probe/probe.h"

#include <algorithm>
#include <cstdio>

#include "window_reader/message_box.h"
#include "window_reader/picker_geometry.h"
#include "window_reader/report_text.h"
#include "window_reader/window_info.h"

namespace bench {

using window_reader::Narrow;

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr POINT kSamples[] = {{4, 4}, {90, 50}, {172, 96}};

// The first visible top-level window of the class of PROCESS_ID.
HWND VisibleTopLevel(DWORD process_id, const wchar_t* class_name) {
  const auto windows = window_reader::TopLevelWindows(process_id, class_name);
  const auto visible = std::find_if(windows.begin(), windows.end(), IsWindowVisible);
  return visible == windows.end() ? nullptr : *visible;
}

}  // namespace

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void PrintResult(const char* label, const std::vector<double>& values) {
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  std::printf("RESULT %s %.1f %.1f %.1f %zu\n", label, median, sorted.front(), sorted.back(), n);
  std::fflush(stdout);
}

void Die(const char* what) {
  std::fprintf(stderr, "bench_probe: %s (error %lu)\n", what, GetLastError());
  std::fflush(stderr);
  ExitProcess(1);
}

void DieOnErrorBox(DWORD process_id) {
  const HWND box = VisibleTopLevel(process_id, L"#32770");
  if (!box) return;
  std::fprintf(stderr, "bench_probe: the program shows a message: %s\n",
               Narrow(window_reader::ReadMessageBox(box).text).c_str());
  std::fflush(stderr);
  ExitProcess(1);
}

Program::Program(const std::wstring& exe, const std::wstring& arguments)
    : started_(Now()), process_(window_reader::StartProcess(exe, {arguments, {}})) {
  if (!process_.Started()) Die("CreateProcess failed");
}

HWND Program::WaitForForm() {
  const double deadline = Now() + kPatienceMs;
  for (;;) {
    if (const HWND form = VisibleTopLevel(process_.Id(), L"TForm1")) return form;
    DieOnErrorBox(process_.Id());
    if (process_.WaitForExit(0)) Die("the program ended before its window showed");
    if (Now() > deadline) Die("no window in time");
    Sleep(1);
  }
}

void Program::Close(HWND form) {
  PostMessageW(form, WM_CLOSE, 0, 0);
  if (!process_.WaitForExit(30000)) Die("the program did not end after WM_CLOSE");
}

Form PartsOf(HWND form) {
  Form parts{form, nullptr};
  for (HWND child : window_reader::Children(form)) {
    if (_wcsicmp(window_reader::ClassName(child).c_str(), L"ComboBox") == 0) parts.combo = child;
  }
  if (!parts.combo) Die("the form has no combo box");
  return parts;
}

int EntryIndex(HWND combo, const std::wstring& name) {
  const auto entries = window_reader::ReadComboEntries(combo);
  if (!entries) Die("the combo box does not answer");
  const auto at = std::find(entries->begin(), entries->end(), name);
  if (at == entries->end()) {
    std::fprintf(stderr, "bench_probe: %s is not in the list\n", Narrow(name).c_str());
    ExitProcess(1);
  }
  return static_cast<int>(at - entries->begin());
}

POINT OnScreen(HWND form, int x, int y) {
  POINT p{x, y};
  if (!ClientToScreen(form, &p)) Die("ClientToScreen failed");
  return p;
}

std::vector<POINT> SamplePoints(HWND form) {
  std::vector<POINT> points;
  for (const POINT& sample : kSamples) {
    points.push_back(OnScreen(form, window_reader::kBoxLeft + sample.x, window_reader::kBoxTop + sample.y));
  }
  return points;
}

COLORREF ScreenPixel(HDC screen, const POINT& point) {
  // A pixel that cannot be read is no colour: taken for one, it would end
  // a timing whenever the screen could not be read.
  const COLORREF colour = GetPixel(screen, point.x, point.y);
  if (colour == CLR_INVALID) Die("GetPixel failed on the screen");
  return colour;
}

bool AllMagenta(HDC screen, const std::vector<POINT>& points) {
  for (const POINT& p : points) {
    if (ScreenPixel(screen, p) != kMagenta) return false;
  }
  return true;
}

bool NoneMagenta(HDC screen, const std::vector<POINT>& points) {
  for (const POINT& p : points) {
    if (ScreenPixel(screen, p) == kMagenta) return false;
  }
  return true;
}

void Answered(HWND form) {
  DWORD_PTR ignored;
  if (!SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &ignored)) {
    Die("the form did not answer in time");
  }
}

double g_handled = 0;

namespace {

void CALLBACK CommandHandled(HWND, UINT, ULONG_PTR, LRESULT) { g_handled = Now(); }

}  // namespace

void Choose(const Form& parts, int index) {
  if (SendMessageW(parts.combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0) != index) Die("CB_SETCURSEL failed");
  const WPARAM command = MAKEWPARAM(GetDlgCtrlID(parts.combo), CBN_SELCHANGE);
  g_handled = 0;
  if (!SendMessageCallbackW(parts.form, WM_COMMAND, command, reinterpret_cast<LPARAM>(parts.combo), CommandHandled,
                            0)) {
    Die("SendMessageCallback failed");
  }
}

double WaitForHandled(double since) {
  while (g_handled == 0) {
    if (Now() - since > kPatienceMs) Die("the form did not handle the choice in time");
    Pump();
    Sleep(1);
  }
  return g_handled;
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

double WaitForBox(DWORD process_id, HDC screen, const std::vector<POINT>& points,
                  bool (*condition)(HDC, const std::vector<POINT>&)) {
  const double deadline = Now() + kPatienceMs;
  for (;;) {
    Pump();
    if (condition(screen, points)) return Now();
    if (Now() > deadline) {
      DieOnErrorBox(process_id);
      Die("the preview box did not change in time");
    }
    Sleep(1);
  }
}

void ShowReference(const Form& parts, DWORD process_id, HDC screen, const std::vector<POINT>& points, int reference) {
  Choose(parts, reference);
  WaitForBox(process_id, screen, points, AllMagenta);
  Answered(parts.form);
  Sleep(100);
}

}  // namespace bench
