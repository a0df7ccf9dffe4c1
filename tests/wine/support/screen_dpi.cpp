#include "support/screen_dpi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/registry_values.h"
#include "support/test_paths.h"
#include "window_reader/owners.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr wchar_t kLogPixels[] = L"LogPixels";

// Functions of Windows 10 that the Windows 7 headers of the tests lack.
using SetThreadDpiAwarenessContextFunction = void*(WINAPI*)(void*);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED
// Where to look for a page that is free in two processes, and how far apart:
// near the top of a 64-bit process's space, which both leave free; in a
// 32-bit process, above where its heaps start and below its system DLLs.
constexpr bool kWideAddresses = sizeof(void*) == 8;
constexpr std::uint64_t kSharedPageFrom = kWideAddresses ? 0x00006F0000000000 : 0x60000000;
constexpr std::uint64_t kSharedPageStep = kWideAddresses ? 0x0000000100000000 : 0x00100000;
void* const kSystemAware = reinterpret_cast<void*>(static_cast<INT_PTR>(-2));      // DPI_AWARENESS_CONTEXT
void* const kPerMonitorAware = reinterpret_cast<void*>(static_cast<INT_PTR>(-3));  // DPI_AWARENESS_CONTEXT

// A REG_DWORD value's data: four bytes, low byte first.
std::string DwordBytes(int value) {
  const auto word = static_cast<DWORD>(value);
  return std::string(reinterpret_cast<const char*>(&word), sizeof word);
}

template <class Function>
Function User32Function(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

ProgramScreenDpi::ProgramScreenDpi(int dpi) : dpi_(dpi) {
  if (RunningUnderWine())
    log_pixels_.emplace(kDesktopKey, kLogPixels, WallPaperValue::Bytes(REG_DWORD, DwordBytes(dpi)));
}

std::string ProgramScreenDpi::Unmet() const {
  if (log_pixels_) return {};
  const int system = SystemDpi();
  if (system == dpi_) return {};
  return "needs " + std::to_string(dpi_) + " DPI (this Windows runs at " + std::to_string(system) +
         "; Windows reads the DPI at sign-in)";
}

int SystemDpi() {
  // GetDeviceCaps answers in the DPI awareness of the calling thread: one
  // that is not aware is told 96 where the system stretches it (8.1 and
  // later), so the thread is system aware for the question. Systems without
  // thread awareness answer for the process as it is (the cases of DPI need
  // per-monitor awareness and skip them anyway).
  const auto set = User32Function<SetThreadDpiAwarenessContextFunction>("SetThreadDpiAwarenessContext");
  void* const previous = set ? set(kSystemAware) : nullptr;
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  if (previous) set(previous);
  return dpi;
}

PerMonitorAwareThread::PerMonitorAwareThread() {
  const auto set = User32Function<SetThreadDpiAwarenessContextFunction>("SetThreadDpiAwarenessContext");
  if (!set) return;
  available_ = true;
  previous_ = set(kPerMonitorAware);
  EXPECT_NE(nullptr, previous_) << "the thread did not become per-monitor aware";
}

std::string PerMonitorAwareThread::Unmet() const {
  return available_ ? std::string() : "needs SetThreadDpiAwarenessContext (Windows 10 1607 or later)";
}

PerMonitorAwareThread::~PerMonitorAwareThread() {
  if (!previous_) return;
  User32Function<SetThreadDpiAwarenessContextFunction>("SetThreadDpiAwarenessContext")(previous_);
}

bool SendDpiChanged(HWND window, DWORD process_id, int dpi, const RECT& suggested) {
  // The rectangle is written at one address in both processes, so the window
  // finds it whether the message system copies it across or hands the
  // pointer on as it is.
  const UniqueProcess process = OpenProcessFor(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, process_id);
  if (!process) {
    ADD_FAILURE() << "cannot open the program's process: error " << GetLastError();
    return false;
  }
  // Both processes leave the top of the address space free: look for a
  // page there that is free in both.
  void* shared = nullptr;
  for (std::uint64_t at = kSharedPageFrom; at < kSharedPageFrom + 64 * kSharedPageStep && !shared;
       at += kSharedPageStep) {
    void* here = VirtualAlloc(reinterpret_cast<void*>(static_cast<std::uintptr_t>(at)), sizeof suggested,
                              MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!here) continue;
    if (VirtualAllocEx(process.Get(), here, sizeof suggested, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) == here) {
      shared = here;
    } else {
      VirtualFree(here, 0, MEM_RELEASE);
    }
  }
  bool sent = false;
  if (!shared) {
    ADD_FAILURE() << "found no address free in both processes";
  } else {
    *static_cast<RECT*>(shared) = suggested;
    SIZE_T written = 0;
    if (!WriteProcessMemory(process.Get(), shared, &suggested, sizeof suggested, &written) ||
        written != sizeof suggested) {
      ADD_FAILURE() << "cannot write the rectangle into the program: error " << GetLastError();
    } else {
      sent = SendAndWait(window, kDpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(shared));
      if (!sent) ADD_FAILURE() << "the window did not handle WM_DPICHANGED in time";
    }
    VirtualFree(shared, 0, MEM_RELEASE);
    VirtualFreeEx(process.Get(), shared, 0, MEM_RELEASE);
  }
  return sent;
}

SIZE FrameAtDpi(HWND window, int dpi) {
  const auto adjust = User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
  RECT frame{};
  if (!adjust || !adjust(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), static_cast<UINT>(dpi))) {
    ADD_FAILURE() << "AdjustWindowRectExForDpi failed for " << dpi << " DPI";
  }
  return {frame.right - frame.left, frame.bottom - frame.top};
}

platform::UniqueFont CreateMessageFontForDpi(int dpi) {
  const auto forDpi = User32Function<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!forDpi || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
    ADD_FAILURE() << "SystemParametersInfoForDpi gave no message font for " << dpi << " DPI";
    return {};
  }
  return platform::UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

}  // namespace wine_test
