// The program under test as a running process, and its window's parts as a
// second process finds them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "window_reader/child_process.h"
#include "window_reader/picker_geometry.h"

namespace wine_test {

// The preview box's place and the window's default colour, as the tests and
// the benchmarks' probe share them.
using window_reader::kBoxHeight;
using window_reader::kBoxLeft;
using window_reader::kBoxTop;
using window_reader::kBoxWidth;
using window_reader::kSkyBlue;

// One run of nuvelto.exe. The process is ended (TerminateProcess) when the
// object goes out of scope and it is still running, so a failing test never
// leaves a program behind (window_reader::ChildProcess).
class RunningPicker {
 public:
  // Starts the program with ARGUMENTS appended to its quoted path, exactly as
  // given (no quoting added); no arguments gives the bare quoted path.
  explicit RunningPicker(const std::wstring& arguments = {});
  // Starts the program with exactly COMMAND_LINE as the command line it
  // reads, program path included (the program is found by its real path).
  struct CommandLine {
    std::wstring text;
  };
  explicit RunningPicker(const CommandLine& command_line);
  // Starts PROGRAM (a copy of nuvelto.exe, say) as START says.
  RunningPicker(const std::wstring& program, const window_reader::ChildStart& start);
  RunningPicker(const RunningPicker&) = delete;
  RunningPicker& operator=(const RunningPicker&) = delete;

  bool Started() const { return process_.Started(); }
  DWORD ProcessId() const { return process_.Id(); }
  bool Running() const { return process_.Running(); }

  // The picker window once it is visible. Fails the test and returns nullptr
  // when it does not appear in time, saying what showed instead (an error
  // box and its text, or the process's end).
  HWND WaitForForm();
  // A message box (#32770) of this process. Fails the test and returns nullptr
  // when none appears in time.
  HWND WaitForBox();
  // The picker window of this process whether shown or not, or nullptr.
  HWND Form() const;
  // The exit code once the process has ended, or nothing when it is still
  // running after the patience.
  std::optional<DWORD> WaitForExit();

 private:
  // What the process shows now, for failure messages.
  std::string State() const;
  window_reader::ChildProcess process_;
};

// The program's windows: the application window, the form and the form's
// controls, found by class and caption (the controls have no ids).
struct PickerWindow {
  HWND application = nullptr;  // "TApplication", owner of the form
  HWND form = nullptr;         // "TForm1"
  HWND file_list = nullptr;    // the hidden LISTBOX
  HWND combo = nullptr;        // the COMBOBOX
  HWND combo_edit = nullptr;   // its edit field
  HWND button1 = nullptr;      // "一時変更"
  HWND button2 = nullptr;      // "恒久変更"
  HWND button3 = nullptr;      // "戻る"

  // Whether every part was found.
  bool Complete() const {
    return application && form && file_list && combo && combo_edit && button1 && button2 && button3;
  }
};

// Finds the parts of FORM; fails the test for any that is missing.
PickerWindow FindPickerParts(HWND form);

// The program's message that the registered desktop picture cannot be
// determined, which opens before the window when no listed entry bears the
// registered picture's name (an empty list, say). Checks that the box that
// opens is that message, closes it and returns the window once it shows.
HWND WaitForFormPastRegisteredPictureMessage(RunningPicker& picker);

// What the program shows in a box before its window: its own message, without
// an icon, or an error, with the error icon.
enum class BoxKind { kMessage, kError };

// Waits for the next box of PICKER and checks it as the user sees it while
// the window is still hidden: owned by the program's application window, the
// title as caption, TEXT, the icon of KIND and one OK button. Then presses OK
// and waits for the box to close. False, with a failure, when no box came or
// it did not close.
bool ExpectBoxBeforeWindow(RunningPicker& picker, BoxKind kind, const std::wstring& text);

// The entries of a combo box of another process, in list order; fails the
// test when the combo box does not answer.
std::vector<std::wstring> ComboEntries(HWND combo);
// Entries as one line, "[a.bmp, b.jpg]", for comparisons and failure texts.
std::string EntriesText(const std::vector<std::wstring>& entries);
// Index of the entry NAME (exactly as listed) in COMBO; -1, and a failure,
// when it is not listed.
int EntryIndex(HWND combo, const std::wstring& name);
int ComboSelection(HWND combo);
bool SelectComboEntry(HWND combo, int index);
// Leaves the combo box with no entry selected and an empty edit field.
void ClearComboField(const PickerWindow& parts);

}  // namespace wine_test
