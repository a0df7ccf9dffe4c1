// The changes need an administrator: a runner started without elevation
// starts itself again elevated (the consent prompt) and waits for it.
#pragma once

#include <string>

namespace runner {

// Whether this process's token is elevated (TokenElevation, Vista on).
// Under Wine it always is.
bool RunningElevated();

// Starts this program again elevated with ARGUMENTS (the command line after
// the program's name, as given), waits for it and gives its exit code; -1
// when it could not be started (the prompt refused, say).
int RunElevatedCopy(const std::wstring& arguments);

// This process's command line without the program's name.
std::wstring ArgumentsOfThisProcess();

}  // namespace runner
