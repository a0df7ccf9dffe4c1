// What the modes of bench_probe.exe share: the clock and the result lines,
// the end on an error, the program as a process, and choosing an entry in it
// while watching its preview box on the screen. Finding and reading another
// process's windows is the shared window reader (tools/window_reader/).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "window_reader/child_process.h"

namespace bench {

// How long a wait lasts before the probe gives up.
inline constexpr DWORD kPatienceMs = 120000;

// Milliseconds on the performance counter.
double Now();

// One result line: RESULT LABEL MEDIAN MIN MAX RUNS (milliseconds).
void PrintResult(const char* label, const std::vector<double>& values);

// Ends the probe with WHAT and the last error code.
[[noreturn]] void Die(const char* what);
// Ends the probe with the text of the program's message box, when one of
// the process PROCESS_ID is open.
void DieOnErrorBox(DWORD process_id);

// One started program, ended when the object goes out of scope and it is
// still running (window_reader::ChildProcess).
class Program {
 public:
  // Starts EXE with ARGUMENTS after its quoted path; ends the probe when it
  // does not start.
  explicit Program(const std::wstring& exe, const std::wstring& arguments = {});

  // When it was started: just before CreateProcess.
  double Started() const { return started_; }
  HANDLE Handle() const { return process_.Handle(); }
  DWORD ProcessId() const { return process_.Id(); }

  // The form once visible; polls every millisecond.
  HWND WaitForForm();
  // Posts WM_CLOSE to FORM and waits for the process to end.
  void Close(HWND form);

 private:
  // Taken first: the start is timed from just before the process is made.
  double started_;
  window_reader::ChildProcess process_;
};

// The program's form and its combo box.
struct Form {
  HWND form = nullptr;
  HWND combo = nullptr;
};
Form PartsOf(HWND form);
// Index of the entry NAME in the list; ends the probe when it is not listed.
int EntryIndex(HWND combo, const std::wstring& name);

// The point (X, Y) of FORM's client area on the screen.
POINT OnScreen(HWND form, int x, int y);
// Three points of the preview box on the screen, inside the part that a
// 16:9 picture covers (180 x 101 at the box's top-left).
std::vector<POINT> SamplePoints(HWND form);
// The colour of the screen at POINT; ends the probe when it cannot be read.
COLORREF ScreenPixel(HDC screen, const POINT& point);
// Whether all or none of POINTS show the reference picture's magenta.
bool AllMagenta(HDC screen, const std::vector<POINT>& points);
bool NoneMagenta(HDC screen, const std::vector<POINT>& points);

// When the handler of the last choice's WM_COMMAND returned; 0 until then.
extern double g_handled;
// Chooses entry INDEX as a user's choice does; the answer to the command
// arrives in g_handled.
void Choose(const Form& parts, int index);
// Runs this thread's sent-message callbacks.
void Pump();
// Waits for g_handled, pumping messages; ends the probe when the form has
// not handled the choice made at SINCE in time. Returns g_handled.
double WaitForHandled(double since);
// Waits until FORM has answered a message sent after everything queued
// before it; ends the probe when it does not answer in time.
void Answered(HWND form);
// Waits until CONDITION holds for POINTS, pumping messages meanwhile;
// returns the time it held first.
double WaitForBox(DWORD process_id, HDC screen, const std::vector<POINT>& points,
                  bool (*condition)(HDC, const std::vector<POINT>&));
// Chooses the magenta reference entry REFERENCE, waits for it to show, then
// lets the program go idle before the next timed choice.
void ShowReference(const Form& parts, DWORD process_id, HDC screen, const std::vector<POINT>& points, int reference);

}  // namespace bench
