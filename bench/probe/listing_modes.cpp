// The modes list and startup: the picture folder's listing and the
// program's start-up.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/system/handles.h"
#include "probe/modes.h"
#include "probe/probe.h"
#include "window_reader/report_text.h"
#include "window_reader/this_process.h"

namespace bench {

std::size_t ListFolder(const std::wstring& folder) {
  const std::string pattern = window_reader::Narrow(folder) + "\\*";
  WIN32_FIND_DATAA data;
  const platform::UniqueFind find(FindFirstFileA(pattern.c_str(), &data));
  // A folder always holds "." and "..": a search that finds nothing failed,
  // and a listing timed short of its end measures nothing.
  if (!find) Die("FindFirstFileA failed on the picture folder");
  std::size_t count = 0;
  do {
    ++count;
  } while (FindNextFileA(find.Get(), &data));
  if (GetLastError() != ERROR_NO_MORE_FILES) Die("FindNextFileA failed before the listing's end");
  return count;
}

int ListMode(const std::wstring& folder) {
  const double start = Now();
  const std::size_t count = ListFolder(folder);
  std::printf("listed %zu entries in %.2f ms\n", count, Now() - start);
  return 0;
}

int StartupMode(const std::wstring& exe, const std::wstring& folder, int runs) {
  // Run -1 warms the caches (Wine's DLLs, the folder) and is not counted.
  std::vector<double> visible, answering, list_process, list_loop;
  for (int run = -1; run < runs; ++run) {
    Program program(exe);
    const HWND form = program.WaitForForm();
    const double shown = Now();
    Answered(form);
    const double answered = Now();
    if (run >= 0) {
      visible.push_back(shown - program.Started());
      answering.push_back(answered - program.Started());
    }
    program.Close(form);
  }
  const std::wstring self = window_reader::PathOfThisProgram();
  std::size_t entries = 0;
  for (int run = -1; run < runs; ++run) {
    Program lister(self, L"list-quiet \"" + folder + L"\"");
    if (WaitForSingleObject(lister.Handle(), kPatienceMs) != WAIT_OBJECT_0) Die("the listing process did not end");
    const double listed = Now();
    DWORD exit_code = 1;
    if (!GetExitCodeProcess(lister.Handle(), &exit_code) || exit_code != 0) Die("the listing process failed");
    const double start = Now();
    entries = ListFolder(folder);
    const double looped = Now();
    if (run >= 0) {
      list_process.push_back(listed - lister.Started());
      list_loop.push_back(looped - start);
    }
  }
  std::printf("ENTRIES %zu\n", entries);
  PrintResult("window-visible", visible);
  PrintResult("window-answers", answering);
  PrintResult("listing-process", list_process);
  PrintResult("listing-loop", list_loop);
  return 0;
}

}  // namespace bench
