// bench_probe.exe: the measuring side of bench/preview.sh and bench/startup.sh,
// run under the same Wine as the program it measures.
//
//   bench_probe list FOLDER
//       Lists FOLDER\* with FindFirstFileA/FindNextFileA, nothing else, and
//       prints the number of entries and the time the listing took.
//   bench_probe startup EXE FOLDER RUNS
//       RUNS times: starts EXE, waits for its visible "TForm1" window, closes
//       it. Prints the median time from just before CreateProcess to the
//       window being visible, and to the window answering a message. Beside
//       it, RUNS times, the same for `bench_probe list FOLDER` as a process
//       of its own (start to exit), and the listing loop alone in this process.
//   bench_probe views EXE REFERENCE NAME CHANGES
//       Starts EXE, whose list must hold REFERENCE (a plain magenta picture)
//       and NAME, and waits until the box shows REFERENCE. Then the first
//       view: chooses NAME, timed until the box shows something else
//       ("FIRST"). Then CHANGES times: back to REFERENCE, and NAME again,
//       timed ("STEADY"). Memory figures ("MEMORY"): before the first view
//       ("before"), once the first view has settled ("first") and once the
//       last change has settled ("steady"), NAME shown both times. Closes EXE.
//   bench_probe change EXE REFERENCE FROM TO WAIT_MS
//       Starts EXE, waits until the box shows REFERENCE ("before"), shows
//       FROM ("from"), then changes to TO, timed until the box's pixels
//       change ("CHANGE"); memory once that change has settled ("changed")
//       and WAIT_MS later ("later"). Closes EXE.
//   bench_probe decode FILE RUNS
//       libjpeg alone on FILE, in this process, with the program's settings
//       (full size, float DCT, 24-bit BGR), every row into one reused row:
//       the median time, and how far the peak working set rose above the
//       start (libjpeg's own memory: for a progressive file, its buffer of
//       coefficients).
//
// A memory figure is GetProcessMemoryInfo of EXE: its working set and its
// page-file (private) usage, each with its peak. A view has settled when
// the form has answered a message sent after the choice and 100 ms more
// have passed.
//
// Choosing an entry is what a user's choice does to the form: CB_SETCURSEL on
// the combo box, then WM_COMMAND with CBN_SELCHANGE from the combo box to the
// form. The timed wait for the picture watches three pixels of the preview
// box on the screen (GetPixel on the screen device context; for the change
// between two pictures, 15 pixels that must not all stay as they were), so
// it ends only when the program has read and decoded the file, drawn it,
// and Wine has put the window's new pixels on the X screen: the whole way
// from the choice to the picture a user sees. The program's WM_COMMAND
// handling is reported separately ("handled"): the
// command is sent with SendMessageCallback, whose answer arrives when the
// handler returns.
//
// The modes live in listing_modes.cpp, preview_modes.cpp and decode_mode.cpp;
// what they share in probe.h.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "probe/modes.h"
#include "probe/probe.h"

namespace {

// A count or a time in milliseconds from the command line: whole decimal
// digits only, 0 to 1000000. Anything else ends the probe, rather than
// becoming 0 (_wtoi's answer to it) and a run that measures nothing.
int Number(const wchar_t* text) {
  wchar_t* end = nullptr;
  const long value = std::wcstol(text, &end, 10);
  if (end == text || *end != L'\0' || *text == L'-' || *text == L'+' || value > 1000000) {
    bench::Die("a count or time on the command line is no number from 0 to 1000000");
  }
  return static_cast<int>(value);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace bench;
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"list" && argc == 3) return ListMode(argv[2]);
  if (mode == L"list-quiet" && argc == 3) return ListFolder(argv[2]) > 0 ? 0 : 1;
  if (mode == L"startup" && argc == 5) return StartupMode(argv[2], argv[3], Number(argv[4]));
  if (mode == L"views" && argc == 6) return ViewsMode(argv[2], argv[3], argv[4], Number(argv[5]));
  if (mode == L"change" && argc == 7) return ChangeMode(argv[2], argv[3], argv[4], argv[5], Number(argv[6]));
  if (mode == L"decode" && argc == 4) return DecodeMode(argv[2], Number(argv[3]));
  std::fprintf(stderr,
               "usage: bench_probe list FOLDER | startup EXE FOLDER RUNS | views EXE REFERENCE NAME CHANGES |\n"
               "       change EXE REFERENCE FROM TO WAIT_MS | decode FILE RUNS\n");
  return 2;
}
