// What this process knows of itself: where its program lies (the Wine tests'
// probes are built beside wine_tests.exe; the benchmarks' probe starts
// itself) and its environment.
#pragma once

#include <string>

namespace window_reader {

// The full path of this process's program, and its folder.
std::wstring PathOfThisProgram();
std::wstring DirectoryOfThisProgram();

// A variable of this process's environment; empty when it is not set.
std::wstring EnvironmentVariable(const wchar_t* name);

}  // namespace window_reader
