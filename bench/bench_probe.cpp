// bench_probe.exe: the measuring side of bench/preview.sh and bench/startup.sh,
// run under the same Wine as the program it measures.
//
//   bench_probe list FOLDER
//       Lists FOLDER\* with FindFirstFileA/FindNextFileA, nothing else, and
//       prints the number of entries and the time the listing took.
//   bench_probe startup EXE FOLDER RUNS
//       RUNS times: starts EXE, waits for its visible "TForm1" window, closes
//       it. Prints the median time from just before CreateProcess to the
//       window being visible, and to the window answering a message. Beside
//       it, RUNS times, the same for `bench_probe list FOLDER` as a process
//       of its own (start to exit), and the listing loop alone in this process.
//   bench_probe choose REFERENCE NAME
//       In the program already running on this Wine server, whose list must
//       hold REFERENCE (a plain magenta picture) and NAME: chooses REFERENCE
//       and waits until the box shows magenta; then, timed, chooses NAME and
//       waits until the box shows something else. Prints both times of that
//       one choice; the script repeats it, between runs of djpeg.
//   bench_probe close
//       Sends WM_CLOSE to that program's window.
//   bench_probe memory EXE REFERENCE NAME
//       Starts EXE (showing REFERENCE), reads its memory figures, chooses NAME,
//       waits until it is painted, reads them again, closes EXE.
//   bench_probe decode FILE RUNS [direct|via24]
//       The program's own JPEG reader on FILE, in this process: the median
//       time of DecodeJpeg into a 24-bit bitmap section (what the program
//       decodes into), and of shrinking that section into a 180 x 101 32-bit
//       bitmap with StretchBlt (COLORONCOLOR), as the preview box does
//       ("direct"), or through a 24-bit bitmap of that size ("via24"); and
//       how far the peak working set rose above the start.
//
// Choosing an entry is what a user's choice does to the form: CB_SETCURSEL on
// the combo box, then WM_COMMAND with CBN_SELCHANGE from the combo box to the
// form. The timed wait for the picture watches three pixels of the preview
// box on the screen (GetPixel on the screen device context), so it ends only
// when the program has loaded the file, decoded it in its WM_PAINT, drawn it,
// and Wine has put the window's new pixels on the X screen: the whole way
// from the choice to the picture a user sees. The program's WM_COMMAND
// handling (reading the file and its header) is reported separately: the
// command is sent with SendMessageCallback, whose answer arrives when the
// handler returns.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/jpeg_reader.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
// The preview box on the form's client area, and three points inside the
// part that a 16:9 picture covers (180 x 101 at the box's top-left).
constexpr POINT kBoxOrigin = {12, 56};
constexpr POINT kSamples[] = {{4, 4}, {90, 50}, {172, 96}};
constexpr DWORD kPatienceMs = 120000;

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

struct Summary {
  double median, min, max;
};

Summary Summarise(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

// One result line: RESULT LABEL MEDIAN MIN MAX RUNS (milliseconds).
void PrintResult(const char* label, const std::vector<double>& values) {
  const Summary s = Summarise(values);
  std::printf("RESULT %s %.1f %.1f %.1f %zu\n", label, s.median, s.min, s.max, values.size());
  std::fflush(stdout);
}

[[noreturn]] void Die(const char* what) {
  std::fprintf(stderr, "bench_probe: %s (error %lu)\n", what, GetLastError());
  std::fflush(stderr);
  ExitProcess(1);
}

std::string Narrow(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
  return out;
}

// ---------------------------------------------------------------------------
// The program as a process and its windows.

struct WindowSearch {
  DWORD pid;
  const wchar_t* className;
  bool visibleOnly;
  HWND found;
};

BOOL CALLBACK FindTopLevel(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<WindowSearch*>(context);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (search.pid != 0 && pid != search.pid) return TRUE;
  if (search.visibleOnly && !IsWindowVisible(window)) return TRUE;
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (std::wcscmp(name, search.className) != 0) return TRUE;
  search.found = window;
  return FALSE;
}

HWND TopLevelOf(DWORD pid, const wchar_t* className, bool visibleOnly) {
  WindowSearch search{pid, className, visibleOnly, nullptr};
  EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Fails with the text of the program's error box, when one is open.
void DieOnErrorBox(DWORD pid) {
  const HWND box = TopLevelOf(pid, L"#32770", true);
  if (!box) return;
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 1024);
  std::fprintf(stderr, "bench_probe: the program shows a message: %s\n", Narrow(text).c_str());
  std::fflush(stderr);
  ExitProcess(1);
}

class Program {
 public:
  Program(const std::wstring& exe, const std::wstring& arguments = {}) {
    std::wstring command = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = Now();
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_)) {
      Die("CreateProcess failed");
    }
  }
  ~Program() {
    if (process_.hProcess) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  double Started() const { return started_; }
  HANDLE Handle() const { return process_.hProcess; }

  // The form once visible; polls every millisecond.
  HWND WaitForForm() {
    const double deadline = Now() + kPatienceMs;
    for (;;) {
      if (const HWND form = TopLevelOf(process_.dwProcessId, L"TForm1", true)) return form;
      DieOnErrorBox(process_.dwProcessId);
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) Die("the program ended before its window showed");
      if (Now() > deadline) Die("no window in time");
      Sleep(1);
    }
  }
  DWORD Pid() const { return process_.dwProcessId; }

  void Close(HWND form) {
    PostMessageW(form, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0) Die("the program did not end after WM_CLOSE");
  }

 private:
  PROCESS_INFORMATION process_{};
  double started_ = 0;
};

struct Form {
  HWND form = nullptr;
  HWND combo = nullptr;
};

BOOL CALLBACK FindCombo(HWND child, LPARAM context) {
  wchar_t name[64] = {};
  GetClassNameW(child, name, 64);
  if (_wcsicmp(name, L"ComboBox") != 0) return TRUE;
  *reinterpret_cast<HWND*>(context) = child;
  return FALSE;
}

Form PartsOf(HWND form) {
  Form parts{form, nullptr};
  EnumChildWindows(form, FindCombo, reinterpret_cast<LPARAM>(&parts.combo));
  if (!parts.combo) Die("the form has no combo box");
  return parts;
}

int EntryIndex(HWND combo, const std::wstring& name) {
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // The wide message: Wine 8 passes the ANSI one across processes as UTF-16.
    wchar_t text[1024] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    if (_wcsicmp(text, name.c_str()) == 0) return static_cast<int>(i);
  }
  std::fprintf(stderr, "bench_probe: %s is not in the list\n", Narrow(name).c_str());
  ExitProcess(1);
}

// The screen positions of the sample points of the preview box.
std::vector<POINT> SamplePoints(HWND form) {
  std::vector<POINT> points;
  for (const POINT& sample : kSamples) {
    POINT p{kBoxOrigin.x + sample.x, kBoxOrigin.y + sample.y};
    ClientToScreen(form, &p);
    points.push_back(p);
  }
  return points;
}

bool AllMagenta(HDC screen, const std::vector<POINT>& points) {
  for (const POINT& p : points) {
    if (GetPixel(screen, p.x, p.y) != kMagenta) return false;
  }
  return true;
}

bool NoneMagenta(HDC screen, const std::vector<POINT>& points) {
  for (const POINT& p : points) {
    if (GetPixel(screen, p.x, p.y) == kMagenta) return false;
  }
  return true;
}

double g_handled = 0;  // when the last WM_COMMAND's handler returned

void CALLBACK CommandHandled(HWND, UINT, ULONG_PTR, LRESULT) { g_handled = Now(); }

// Chooses entry INDEX as a user's choice does; the answer to the command
// arrives through CommandHandled.
void Choose(const Form& parts, int index) {
  SendMessageW(parts.combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  const WPARAM command = MAKEWPARAM(GetDlgCtrlID(parts.combo), CBN_SELCHANGE);
  g_handled = 0;
  if (!SendMessageCallbackW(parts.form, WM_COMMAND, command, reinterpret_cast<LPARAM>(parts.combo), CommandHandled, 0)) {
    Die("SendMessageCallback failed");
  }
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Waits until the condition holds for the sample points, pumping messages
// meanwhile; returns the time it held first.
template <class Condition>
double WaitForBox(DWORD pid, HDC screen, const std::vector<POINT>& points, Condition condition) {
  const double deadline = Now() + kPatienceMs;
  for (;;) {
    Pump();
    if (condition(screen, points)) return Now();
    if (Now() > deadline) {
      DieOnErrorBox(pid);
      Die("the preview box did not change in time");
    }
    Sleep(1);
  }
}

void ShowReference(const Form& parts, DWORD pid, HDC screen, const std::vector<POINT>& points, int reference) {
  Choose(parts, reference);
  WaitForBox(pid, screen, points, AllMagenta);
  // Let the program go idle before the next timed choice.
  DWORD_PTR ignored;
  SendMessageTimeoutW(parts.form, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
  Sleep(100);
}

// ---------------------------------------------------------------------------
// Modes.

std::size_t ListFolder(const std::wstring& folder) {
  const std::string pattern = Narrow(folder) + "\\*";
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  std::size_t count = 0;
  do {
    ++count;
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return count;
}

int ListMode(const std::wstring& folder) {
  const double start = Now();
  const std::size_t count = ListFolder(folder);
  std::printf("listed %zu entries in %.2f ms\n", count, Now() - start);
  return 0;
}

int StartupMode(const std::wstring& exe, const std::wstring& folder, int runs) {
  // Run -1 warms the caches (Wine's DLLs, the folder) and is not counted.
  std::vector<double> visible, answering, listProcess, listLoop;
  for (int run = -1; run < runs; ++run) {
    Program program(exe);
    const HWND form = program.WaitForForm();
    const double shown = Now();
    DWORD_PTR ignored;
    SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &ignored);
    const double answered = Now();
    if (run >= 0) {
      visible.push_back(shown - program.Started());
      answering.push_back(answered - program.Started());
    }
    program.Close(form);
  }
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::size_t entries = 0;
  for (int run = -1; run < runs; ++run) {
    Program lister(self, L"list-quiet \"" + folder + L"\"");
    WaitForSingleObject(lister.Handle(), kPatienceMs);
    const double listed = Now();
    const double start = Now();
    entries = ListFolder(folder);
    const double looped = Now();
    if (run >= 0) {
      listProcess.push_back(listed - lister.Started());
      listLoop.push_back(looped - start);
    }
  }
  std::printf("ENTRIES %zu\n", entries);
  PrintResult("window-visible", visible);
  PrintResult("window-answers", answering);
  PrintResult("listing-process", listProcess);
  PrintResult("listing-loop", listLoop);
  return 0;
}

// The form of the one program running on this Wine server, once visible.
HWND WaitForAnyForm() {
  const double deadline = Now() + kPatienceMs;
  for (;;) {
    if (const HWND form = TopLevelOf(0, L"TForm1", true)) return form;
    if (Now() > deadline) Die("no program window in time");
    Sleep(10);
  }
}

int ChooseMode(const std::wstring& referenceName, const std::wstring& name) {
  const Form parts = PartsOf(WaitForAnyForm());
  DWORD pid = 0;
  GetWindowThreadProcessId(parts.form, &pid);
  const int reference = EntryIndex(parts.combo, referenceName);
  const int index = EntryIndex(parts.combo, name);
  HDC screen = GetDC(nullptr);
  const std::vector<POINT> points = SamplePoints(parts.form);
  ShowReference(parts, pid, screen, points, reference);
  const double start = Now();
  Choose(parts, index);
  const double shown = WaitForBox(pid, screen, points, NoneMagenta);
  // The handler's answer comes before the paint; make sure it is in.
  while (g_handled == 0 && Now() - shown < kPatienceMs) {
    Pump();
    Sleep(1);
  }
  ReleaseDC(nullptr, screen);
  std::printf("CHOSEN painted %.1f handled %.1f\n", shown - start, g_handled - start);
  return 0;
}

int CloseMode() {
  const HWND form = TopLevelOf(0, L"TForm1", false);
  if (!form) return 1;
  PostMessageW(form, WM_CLOSE, 0, 0);
  return 0;
}

void PrintMemory(const char* label, HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) Die("GetProcessMemoryInfo failed");
  std::printf("MEMORY %s working-set %zu peak-working-set %zu pagefile %zu peak-pagefile %zu\n", label,
              static_cast<std::size_t>(counters.WorkingSetSize), static_cast<std::size_t>(counters.PeakWorkingSetSize),
              static_cast<std::size_t>(counters.PagefileUsage), static_cast<std::size_t>(counters.PeakPagefileUsage));
  std::fflush(stdout);
}

int MemoryMode(const std::wstring& exe, const std::wstring& referenceName, const std::wstring& name) {
  Program program(exe);
  const Form parts = PartsOf(program.WaitForForm());
  HDC screen = GetDC(nullptr);
  const std::vector<POINT> points = SamplePoints(parts.form);
  ShowReference(parts, program.Pid(), screen, points, EntryIndex(parts.combo, referenceName));
  PrintMemory("before", program.Handle());
  Choose(parts, EntryIndex(parts.combo, name));
  WaitForBox(program.Pid(), screen, points, NoneMagenta);
  DWORD_PTR ignored;
  SendMessageTimeoutW(parts.form, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
  PrintMemory("shown", program.Handle());
  ReleaseDC(nullptr, screen);
  program.Close(parts.form);
  return 0;
}

// What the program decodes into: a top-down bitmap section.
class SectionCanvas : public platform::JpegCanvas {
 public:
  ~SectionCanvas() override {
    if (bitmap) DeleteObject(bitmap);
  }
  std::uint8_t* Allocate(const platform::JpegLayout& layout, std::ptrdiff_t& stride) override {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), layout.width, -layout.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) Die("CreateDIBSection failed");
    width = layout.width;
    height = layout.height;
    stride = (static_cast<std::ptrdiff_t>(layout.width) * 24 + 31) / 32 * 4;
    return static_cast<std::uint8_t*>(bits);
  }
  HBITMAP bitmap = nullptr;
  int width = 0, height = 0;
};

std::size_t WorkingSet(bool peak) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize;
}

// A bitmap section of the given size and depth, selected into a memory DC.
struct MemoryBitmap {
  MemoryBitmap(int width, int height, int bitCount) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, static_cast<WORD>(bitCount), BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    if (!bitmap || !dc) Die("cannot make a memory bitmap");
    old = SelectObject(dc, bitmap);
  }
  ~MemoryBitmap() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  HBITMAP bitmap;
  HDC dc;
  HGDIOBJ old;
};

// VARIANT "direct": StretchBlt from the decoded 24-bit section straight into
// the 32-bit target, as the program draws. "via24": StretchBlt into a 24-bit
// bitmap of the target's size first (same format, so GDI need not convert the
// whole source), then BitBlt that small bitmap into the target.
int DecodeMode(const std::wstring& path, int runs, const std::wstring& variant) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) Die("cannot open the file");
  LARGE_INTEGER size;
  GetFileSizeEx(file, &size);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);

  // The target: a 32-bit bitmap the size of the fitted picture, the format
  // of the window surface Wine paints into on a 24-bit X screen.
  const int targetWidth = 180, targetHeight = 101;
  MemoryBitmap target(targetWidth, targetHeight, 32);
  const bool via24 = variant == L"via24";

  const std::size_t before = WorkingSet(false);
  std::vector<double> decode, stretch;
  for (int run = 0; run < runs; ++run) {
    SectionCanvas canvas;
    const double start = Now();
    try {
      platform::DecodeJpeg(bytes.data(), bytes.size(), false, canvas);
    } catch (const platform::Exception& error) {
      std::fprintf(stderr, "bench_probe: %s\n", error.what());
      return 1;
    }
    const double decoded = Now();
    HDC source = CreateCompatibleDC(target.dc);
    HGDIOBJ old = SelectObject(source, canvas.bitmap);
    if (via24) {
      MemoryBitmap small(targetWidth, targetHeight, 24);
      SetStretchBltMode(small.dc, COLORONCOLOR);
      StretchBlt(small.dc, 0, 0, targetWidth, targetHeight, source, 0, 0, canvas.width, canvas.height, SRCCOPY);
      BitBlt(target.dc, 0, 0, targetWidth, targetHeight, small.dc, 0, 0, SRCCOPY);
    } else {
      SetStretchBltMode(target.dc, COLORONCOLOR);
      StretchBlt(target.dc, 0, 0, targetWidth, targetHeight, source, 0, 0, canvas.width, canvas.height, SRCCOPY);
    }
    GdiFlush();
    const double stretched = Now();
    SelectObject(source, old);
    DeleteDC(source);
    decode.push_back(decoded - start);
    stretch.push_back(stretched - decoded);
  }
  PrintResult("decode", decode);
  PrintResult("stretch", stretch);
  std::printf("PEAK-GROWTH %zu\n", WorkingSet(true) - before);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"list" && argc == 3) return ListMode(argv[2]);
  if (mode == L"list-quiet" && argc == 3) return ListFolder(argv[2]) > 0 ? 0 : 1;
  if (mode == L"startup" && argc == 5) return StartupMode(argv[2], argv[3], _wtoi(argv[4]));
  if (mode == L"choose" && argc == 4) return ChooseMode(argv[2], argv[3]);
  if (mode == L"close" && argc == 2) return CloseMode();
  if (mode == L"memory" && argc == 5) return MemoryMode(argv[2], argv[3], argv[4]);
  if (mode == L"decode" && (argc == 4 || argc == 5)) return DecodeMode(argv[2], _wtoi(argv[3]), argc == 5 ? argv[4] : L"direct");
  std::fprintf(stderr,
               "usage: bench_probe list FOLDER | startup EXE FOLDER RUNS | choose REFERENCE NAME | close |\n"
               "       memory EXE REFERENCE NAME | decode FILE RUNS [direct|via24]\n");
  return 2;
}
