#include "shared/throwaway.h"

#include <windows.h>

#include <cwchar>

namespace kit {

bool RunningInWindowsSandbox() {
  wchar_t name[256 + 1] = {};  // UNLEN + 1
  DWORD size = sizeof name / sizeof name[0];
  // A name that cannot be read is no sandbox: the answer errs on refusing.
  if (!GetUserNameW(name, &size)) return false;
  return _wcsicmp(name, kSandboxAccount) == 0;
}

std::wstring ThrowawayRefusal(const std::wstring& program, bool throwaway) {
  if (throwaway || RunningInWindowsSandbox()) return {};
  return program +
         L": refused, nothing was changed.\r\n"
         L"These tests write into the Windows folder, change the desktop picture and the registry, and take "
         L"ownership of the picture folder from the system. They run only in a Windows that may be thrown "
         L"away:\r\n"
         L"  - inside Windows Sandbox they start at once (run-tests.cmd --sandbox starts one);\r\n"
         L"  - in a virtual machine with a snapshot to go back to, start them with --throwaway.\r\n";
}

bool TakeThrowawaySwitch(int& argc, wchar_t** argv) {
  bool found = false;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::wcscmp(argv[i], kThrowawaySwitch) == 0) {
      found = true;
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  return found;
}

}  // namespace kit
