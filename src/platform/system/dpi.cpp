#include "platform/system/dpi.h"

#include <windows.h>

#include "platform/system/device_context.h"

namespace platform {
namespace {

// A user32 function of a later system, or null where this one lacks it. Each
// is looked up when it is needed: the calls are few (window creation, a move
// to another monitor, a message dialog), and nothing is kept between them.
template <class Function>
Function LaterUser32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (!user32) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);

// NONCLIENTMETRICSW as Vista and later declare it, with the padded border
// width after the members the XP headers know. SystemParametersInfoForDpi
// exists only on systems that take this size.
struct VistaNonClientMetrics {
  NONCLIENTMETRICSW metrics;
  int paddedBorderWidth;
};

}  // namespace

int ScaleForDpi(int value, int dpi) { return MulDiv(value, dpi, kDesignDpi); }

int DesignValueAt(int pixels, int dpi) { return MulDiv(pixels, kDesignDpi, dpi); }

int SystemDpi() {
  const WindowDc screen(nullptr);
  const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : kDesignDpi;
}

int WindowDpi(NativeWindow window) {
  if (const auto getDpiForWindow = LaterUser32Function<GetDpiForWindowFunction>("GetDpiForWindow")) {
    if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

OuterSize OuterSizeForClient(int clientWidth, int clientHeight, unsigned long style, unsigned long exStyle, int dpi) {
  RECT outer{0, 0, clientWidth, clientHeight};
  const auto adjustForDpi = LaterUser32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
  if (!adjustForDpi || !adjustForDpi(&outer, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    outer = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  }
  return {outer.right - outer.left, outer.bottom - outer.top};
}

UniqueFont CreateMessageFont(int dpi) {
  if (const auto forDpi = LaterUser32Function<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi")) {
    VistaNonClientMetrics vista{};
    vista.metrics.cbSize = sizeof vista;
    if (forDpi(SPI_GETNONCLIENTMETRICS, sizeof vista, &vista, 0, static_cast<UINT>(dpi))) {
      return UniqueFont(CreateFontIndirectW(&vista.metrics.lfMessageFont));
    }
  }
  NONCLIENTMETRICSW metrics{};
  // The structure as the XP headers declare it, without Vista's last member:
  // every system takes this size, while XP fails the call when told the
  // longer one.
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
  // The system gives its font at the screen's DPI.
  metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, SystemDpi());
  return UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

void EnableNonClientScaling(NativeWindow window) {
  if (const auto enable = LaterUser32Function<EnableNonClientDpiScalingFunction>("EnableNonClientDpiScaling")) {
    enable(window);
  }
}

}  // namespace platform
