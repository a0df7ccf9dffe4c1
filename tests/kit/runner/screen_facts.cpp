// The screen's facts: each monitor's DPI and whether a visual style is on.
#include <windows.h>

#include <vector>

#include "runner/system_call.h"
#include "runner/system_facts.h"

namespace runner {

namespace {

// MDT_EFFECTIVE_DPI of shcore.dll's GetDpiForMonitor (Windows 8.1 on).
constexpr int kEffectiveDpi = 0;
using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using IsThemeActiveCall = BOOL(WINAPI*)();

// The DPI values count only when read is true; the area is filled in either way, so a monitor
// whose call failed can still be named in the report.
struct MonitorDpi {
  RECT area;
  UINT x = 0, y = 0;
  bool read = false;
};

// The context points to the pair in AddDpiFacts: the call to use and the list to fill. TRUE is
// returned even after a failed read, because FALSE would end the enumeration and lose the monitors
// after it.
BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, RECT* area, LPARAM context) {
  auto* monitors = reinterpret_cast<std::pair<GetDpiForMonitorCall, std::vector<MonitorDpi>>*>(context);
  MonitorDpi dpi;
  dpi.area = *area;
  dpi.read = SUCCEEDED(monitors->first(monitor, kEffectiveDpi, &dpi.x, &dpi.y));
  monitors->second.push_back(dpi);
  return TRUE;
}

UINT SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

}  // namespace

// Adds one line for each monitor, or a single line with the system's DPI and the reason for
// falling back. A second monitor spanning 1920 to 3840 and 0 to 1080 at 144 DPI gives "DPI:
// monitor 2 at 1920,0 1920x1080: 144 (GetDpiForMonitor)".
static void AddDpiFacts(bool dpi_forced, std::vector<std::string>& lines) {
  const auto call = dpi_forced ? nullptr : SystemCall<GetDpiForMonitorCall>(L"shcore.dll", "GetDpiForMonitor");
  if (call) {
    std::pair<GetDpiForMonitorCall, std::vector<MonitorDpi>> monitors{call, {}};
    // The callbacks run before this call returns, so passing the address of a local is enough.
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    int number = 0;
    for (const MonitorDpi& m : monitors.second) {
      std::string line = "DPI: monitor " + std::to_string(++number) + " at " + std::to_string(m.area.left) + "," +
                         std::to_string(m.area.top) + " " + std::to_string(m.area.right - m.area.left) + "x" +
                         std::to_string(m.area.bottom - m.area.top) + ": ";
      line += m.read ? std::to_string(m.x) + " (GetDpiForMonitor)" : "unknown (GetDpiForMonitor failed)";
      lines.push_back(line);
    }
    // Monitors with a failed read count here too; only an empty list goes on to the system's DPI.
    if (number > 0) return;
  }
  lines.push_back("DPI: " + std::to_string(SystemDpi()) +
                  (dpi_forced ? " (the system's; GetDpiForMonitor not used)"
                   : call     ? " (the system's; no monitor listed)"
                              : " (the system's; no GetDpiForMonitor)"));
}

void AddScreenFacts(const std::set<std::string>& forced, std::vector<std::string>& lines) {
  AddDpiFacts(forced.count("dpi") > 0, lines);
  const auto theme = SystemCall<IsThemeActiveCall>(L"uxtheme.dll", "IsThemeActive");
  lines.push_back(theme ? (theme() ? "Visual style: on" : "Visual style: off")
                        : "Visual style: unknown: no IsThemeActive");
}

}  // namespace runner
