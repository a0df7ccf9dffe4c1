// Every DLL a program loads on its way to its first window, including those
// it lets go again before: the system's cryptographic provider, for one,
// comes and goes while the runtime's initialisers ask for random bytes, so
// that a list of the modules loaded once the window shows misses it.
#pragma once

#include <string>
#include <vector>

namespace wine_test {

// Starts PROGRAM (no arguments, this process's current folder) as a process
// that this one debugs, notes the file of every DLL the loader maps into it
// until a visible top-level window of class WINDOW_CLASS shows, then lets the
// process go and ends it. Full paths, in the order loaded, each once. Fails
// the test, and returns what it has, when the program does not start, ends,
// or shows no window in time.
std::vector<std::wstring> DllsLoadedUntilWindow(const std::wstring& program, const std::wstring& window_class);

}  // namespace wine_test
