// --sandbox: the kit in a new Windows Sandbox, started from the host.
#pragma once

#include <string>

namespace runner {

// Writes RESULTS\nuvelto-tests.wsb for the kit in KIT (making RESULTS) and,
// unless FILE_ONLY, opens it. The exit code for the runner.
int StartSandbox(const std::wstring& kit, const std::wstring& results, bool file_only);

}  // namespace runner
