// The modes choose, close and memory: a choice in the running program, timed
// to the picture on the screen, and the program's memory around one.
#include <windows.h>

#include <cstdio>

#include "probe/modes.h"
#include "probe/probe.h"
#include "window_reader/gui.h"
#include "window_reader/process_memory.h"

namespace bench {

int ChooseMode(const std::wstring& reference_name, const std::wstring& name) {
  const Form parts = PartsOf(WaitForAnyForm());
  DWORD process_id = 0;
  GetWindowThreadProcessId(parts.form, &process_id);
  const int reference = EntryIndex(parts.combo, reference_name);
  const int index = EntryIndex(parts.combo, name);
  const wine_test::ScreenDc screen;
  const std::vector<POINT> points = SamplePoints(parts.form);
  ShowReference(parts, process_id, screen.Get(), points, reference);
  const double start = Now();
  Choose(parts, index);
  const double shown = WaitForBox(process_id, screen.Get(), points, NoneMagenta);
  // The handler's answer comes before the paint; make sure it is in.
  while (g_handled == 0 && Now() - shown < kPatienceMs) {
    Pump();
    Sleep(1);
  }
  std::printf("CHOSEN painted %.1f handled %.1f\n", shown - start, g_handled - start);
  return 0;
}

int CloseMode() {
  const auto forms = wine_test::TopLevelWindowsOfAnyProcess(L"TForm1");
  if (forms.empty()) return 1;
  PostMessageW(forms.front(), WM_CLOSE, 0, 0);
  return 0;
}

namespace {

void PrintMemory(const char* label, HANDLE process) {
  const wine_test::ProcessMemory memory = wine_test::MemoryOf(process);
  if (!memory.known) Die("GetProcessMemoryInfo failed");
  std::printf("MEMORY %s working-set %zu peak-working-set %zu pagefile %zu peak-pagefile %zu\n", label,
              static_cast<std::size_t>(memory.working_set), static_cast<std::size_t>(memory.peak_working_set),
              static_cast<std::size_t>(memory.pagefile), static_cast<std::size_t>(memory.peak_pagefile));
  std::fflush(stdout);
}

}  // namespace

int MemoryMode(const std::wstring& exe, const std::wstring& reference_name, const std::wstring& name) {
  Program program(exe);
  const Form parts = PartsOf(program.WaitForForm());
  const wine_test::ScreenDc screen;
  const std::vector<POINT> points = SamplePoints(parts.form);
  ShowReference(parts, program.ProcessId(), screen.Get(), points, EntryIndex(parts.combo, reference_name));
  PrintMemory("before", program.Handle());
  Choose(parts, EntryIndex(parts.combo, name));
  WaitForBox(program.ProcessId(), screen.Get(), points, NoneMagenta);
  DWORD_PTR ignored;
  SendMessageTimeoutW(parts.form, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
  PrintMemory("shown", program.Handle());
  program.Close(parts.form);
  return 0;
}

}  // namespace bench
