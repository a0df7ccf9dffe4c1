/*
 * Turns a child process that does not start into a test failure, then hands the owner back, so
 * callers can still ask it whether it started.
 */
#include "support/start_child.h"

#include <gtest/gtest.h>

#include <utility>

#include "window_reader/report_text.h"

namespace wine_test {

using window_reader::ChildProcess;

namespace {

// Fails the test, naming PROGRAM and the code of the failed start, when
// CHILD holds nothing; passes it on either way.
ChildProcess Checked(ChildProcess child, const std::wstring& program) {
  if (!child.Started()) {
    // Read before the message is built, since the calls made for that can change the thread's last
    // error.
    const DWORD error = GetLastError();
    ADD_FAILURE() << "could not start " << window_reader::Narrow(program) << ": error " << error;
  }
  return child;
}

}  // namespace

ChildProcess StartChild(const std::wstring& program, const window_reader::ChildStart& start) {
  return Checked(window_reader::StartProcess(program, start), program);
}

ChildProcess StartChildWithCommandLine(const std::wstring& program, std::wstring command_line,
                                       const std::wstring& current_directory) {
  return Checked(window_reader::StartProcessWithCommandLine(program, std::move(command_line), current_directory),
                 program);
}

long RunAndWait(const std::wstring& program, const window_reader::ChildStart& start) {
  const ChildProcess child = StartChild(program, start);
  if (!child.Started()) return -1;
  // No exit code within 60000 ms becomes 0xFFFFFFFF, which a 32-bit long holds as -1; a child that
  // exits with that code looks the same.
  return static_cast<long>(child.WaitForExit(60000).value_or(static_cast<DWORD>(-1)));
}

}  // namespace wine_test
