// The modes views and change: a fresh program's first view of a picture and
// the changes back and forth after it, each timed to the picture on the
// screen; the change from one large picture to another; and the program's
// memory around them.
#include <windows.h>

#include <cstdio>

#include "probe/modes.h"
#include "probe/probe.h"
#include "window_reader/picker_geometry.h"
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

// Waits for the handler of the last choice, then lets the view settle: the
// form answers a message sent after everything the choice queued, and 100 ms
// pass, as ShowReference does before a timed choice.
void Settle(HWND form) {
  WaitForHandled(Now());
  Answered(form);
  Sleep(100);
}

// Chooses entry INDEX, timed from the choice to the box's pixels changing on
// the screen, and prints both times under LABEL.
void TimedChoice(const char* label, const Form& parts, DWORD process_id, HDC screen, const std::vector<POINT>& points,
                 int index) {
  const double start = Now();
  Choose(parts, index);
  const double shown = WaitForBox(process_id, screen, points, NoneMagenta);
  // The handler's answer comes before the paint; make sure it is in.
  const double handled = WaitForHandled(shown);
  std::printf("%s painted %.1f handled %.1f\n", label, shown - start, handled - start);
  std::fflush(stdout);
}

// A grid of 5 x 3 points over the part of the box that a 16:9 picture
// covers, on the screen: two different pictures differ at one of them.
std::vector<POINT> GridPoints(HWND form) {
  std::vector<POINT> points;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 5; ++column) {
      points.push_back(
          OnScreen(form, window_reader::kBoxLeft + 8 + column * 40, window_reader::kBoxTop + 8 + row * 40));
    }
  }
  return points;
}

std::vector<COLORREF> Colours(HDC screen, const std::vector<POINT>& points) {
  std::vector<COLORREF> colours;
  for (const POINT& p : points) colours.push_back(ScreenPixel(screen, p));
  return colours;
}

}  // namespace

int ViewsMode(const std::wstring& exe, const std::wstring& reference_name, const std::wstring& name, int changes) {
  Program program(exe);
  const Form parts = PartsOf(program.WaitForForm());
  const int reference = EntryIndex(parts.combo, reference_name);
  const int index = EntryIndex(parts.combo, name);
  const window_reader::ScreenDc screen;
  const std::vector<POINT> points = SamplePoints(parts.form);
  ShowReference(parts, program.ProcessId(), screen.Get(), points, reference);
  PrintMemory("before", program.Handle());
  TimedChoice("FIRST", parts, program.ProcessId(), screen.Get(), points, index);
  Settle(parts.form);
  PrintMemory("first", program.Handle());
  for (int change = 0; change < changes; ++change) {
    ShowReference(parts, program.ProcessId(), screen.Get(), points, reference);
    TimedChoice("STEADY", parts, program.ProcessId(), screen.Get(), points, index);
  }
  Settle(parts.form);
  PrintMemory("steady", program.Handle());
  program.Close(parts.form);
  return 0;
}

int ChangeMode(const std::wstring& exe, const std::wstring& reference_name, const std::wstring& from_name,
               const std::wstring& to_name, int wait_ms) {
  Program program(exe);
  const Form parts = PartsOf(program.WaitForForm());
  const int reference = EntryIndex(parts.combo, reference_name);
  const int from = EntryIndex(parts.combo, from_name);
  const int to = EntryIndex(parts.combo, to_name);
  const window_reader::ScreenDc screen;
  const std::vector<POINT> points = SamplePoints(parts.form);
  ShowReference(parts, program.ProcessId(), screen.Get(), points, reference);
  PrintMemory("before", program.Handle());
  Choose(parts, from);
  WaitForBox(program.ProcessId(), screen.Get(), points, NoneMagenta);
  Settle(parts.form);
  PrintMemory("from", program.Handle());

  // The change: timed until a point of the grid shows something else than
  // FROM showed.
  const std::vector<POINT> grid = GridPoints(parts.form);
  const std::vector<COLORREF> shown = Colours(screen.Get(), grid);
  const double start = Now();
  Choose(parts, to);
  for (;;) {
    Pump();
    if (Colours(screen.Get(), grid) != shown) break;
    if (Now() - start > kPatienceMs) {
      DieOnErrorBox(program.ProcessId());
      Die("the preview box did not change in time");
    }
    Sleep(1);
  }
  const double painted = Now();
  Settle(parts.form);
  std::printf("CHANGE painted %.1f handled %.1f\n", painted - start, g_handled - start);
  PrintMemory("changed", program.Handle());
  Sleep(static_cast<DWORD>(wait_ms));
  PrintMemory("later", program.Handle());
  program.Close(parts.form);
  return 0;
}

}  // namespace bench
