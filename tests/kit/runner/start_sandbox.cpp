/*
 * Writes the configuration into the results folder and, unless only the file is wanted, opens it
 * through the shell, which hands it to whatever program .wsb files belong to.
 */
#include "runner/start_sandbox.h"

#include <windows.h>

#include <shellapi.h>

#include "runner/sandbox_config.h"
#include "runner/win_text.h"

namespace runner {

int StartSandbox(const std::wstring& kit, const std::wstring& results, bool file_only) {
  const std::wstring wsb = results + L"\\nuvelto-tests.wsb";
  // The folder must exist before the file is written. The test stops at the first failure, so the
  // error number printed belongs to that step.
  if (!MakeFolders(results) || !WriteWholeFile(wsb, SandboxConfiguration(Utf8(kit), Utf8(results)))) {
    Say("could not write " + Utf8(wsb) + " (error " + std::to_string(GetLastError()) + ")");
    return 1;
  }
  Say("Windows Sandbox configuration: " + Utf8(wsb));
  if (file_only) return 0;
  // ShellExecuteW gives a number above 32 on success.
  const auto opened =
      reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wsb.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (opened > 32) {
    Say("Windows Sandbox starts; the report will be in " + Utf8(results) + "\\report.txt");
    return 0;
  }
  // The written configuration is kept, so it can still be opened by hand, although the exit code
  // is 1.
  Say("Windows Sandbox could not be started (error " + std::to_string(opened) +
      "): it is probably not turned on. See docs/testing-on-windows.md for how to turn it on, "
      "or open the .wsb above once it is.");
  return 1;
}

}  // namespace runner
