// Child processes that a test starts (the probes beside wine_tests.exe,
// copies of the program in a folder of the test's choosing), failing the
// test when one does not start. The owner of a started child is
// window_reader::ChildProcess.
#pragma once

#include <windows.h>

#include <string>

#include "window_reader/child_process.h"

namespace wine_test {

// Starts PROGRAM; fails the test, and returns an owner that holds nothing,
// when it does not start.
window_reader::ChildProcess StartChild(const std::wstring& program, const window_reader::ChildStart& start);
// The same with exactly COMMAND_LINE as the command line the child reads,
// program path included.
window_reader::ChildProcess StartChildWithCommandLine(const std::wstring& program, std::wstring command_line,
                                                      const std::wstring& current_directory = {});

// Starts PROGRAM and returns its exit code, or -1 when it did not start or
// did not end within a minute (it is ended then).
long RunAndWait(const std::wstring& program, const window_reader::ChildStart& start = {});

}  // namespace wine_test
