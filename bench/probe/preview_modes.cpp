// The mode views: a fresh program's first view of a picture and the changes
// back and forth after it, each timed to the picture on the screen, and the
// program's memory around them.
#include <windows.h>

#include <cstdio>

#include "probe/modes.h"
#include "probe/probe.h"
#include "window_reader/process_memory.h"
#include "window_reader/screen.h"

namespace bench {
namespace {

void PrintMemory(const char* label, HANDLE process) {
  const window_reader::ProcessMemory memory = window_reader::MemoryOf(process);
  if (!memory.known) Die("GetProcessMemoryInfo failed");
  std::printf("MEMORY %s working-set %zu peak-working-set %zu pagefile %zu peak-pagefile %zu\n", label,
              static_cast<std::size_t>(memory.working_set), static_cast<std::size_t>(memory.peak_working_set),
              static_cast<std::size_t>(memory.pagefile), static_cast<std::size_t>(memory.peak_pagefile));
  std::fflush(stdout);
}

// Chooses entry INDEX, timed from the choice to the box's pixels changing on
// the screen, and prints both times under LABEL.
void TimedChoice(const char* label, const Form& parts, DWORD process_id, HDC screen, const std::vector<POINT>& points,
                 int index) {
  const double start = Now();
  Choose(parts, index);
  const double shown = WaitForBox(process_id, screen, points, NoneMagenta);
  // The handler's answer comes before the paint; make sure it is in.
  while (g_handled == 0 && Now() - shown < kPatienceMs) {
    Pump();
    Sleep(1);
  }
  std::printf("%s painted %.1f handled %.1f\n", label, shown - start, g_handled - start);
  std::fflush(stdout);
}

}  // namespace

int ViewsMode(const std::wstring& exe, const std::wstring& reference_name, const std::wstring& name, int changes,
              int idle_ms) {
  Program program(exe);
  const Form parts = PartsOf(program.WaitForForm());
  const int reference = EntryIndex(parts.combo, reference_name);
  const int index = EntryIndex(parts.combo, name);
  const window_reader::ScreenDc screen;
  const std::vector<POINT> points = SamplePoints(parts.form);
  ShowReference(parts, program.ProcessId(), screen.Get(), points, reference);
  PrintMemory("before", program.Handle());
  TimedChoice("FIRST", parts, program.ProcessId(), screen.Get(), points, index);
  PrintMemory("first", program.Handle());
  for (int change = 0; change < changes; ++change) {
    ShowReference(parts, program.ProcessId(), screen.Get(), points, reference);
    TimedChoice("STEADY", parts, program.ProcessId(), screen.Get(), points, index);
  }
  PrintMemory("steady", program.Handle());
  // The picture shown for long: what the program holds for it once its
  // spare memory has gone back.
  Sleep(static_cast<DWORD>(idle_ms));
  PrintMemory("shown", program.Handle());
  ShowReference(parts, program.ProcessId(), screen.Get(), points, reference);
  Sleep(static_cast<DWORD>(idle_ms));
  PrintMemory("idle", program.Handle());
  program.Close(parts.form);
  return 0;
}

}  // namespace bench
