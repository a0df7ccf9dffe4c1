/*
 * Runs the program as a child process and works its windows from outside. Waiting is polling: each
 * round lists the process's top-level windows afresh, looks for a visible one, and gives up early
 * once the process has ended. Boxes that open before the picker window have to be closed first,
 * with ExpectBoxBeforeWindow, because WaitForForm stops and fails on a visible box. Once the form
 * is there, FindPickerParts collects its controls, and the combo helpers read and change them by
 * messages.
 */
#include "support/picker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/program_texts.h"
#include "support/start_child.h"
#include "support/test_paths.h"
#include "window_reader/message_box.h"
#include "window_reader/report_text.h"
#include "window_reader/waiting.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kApplicationClass[] = L"TApplication";
constexpr wchar_t kMessageBoxClass[] = L"#32770";

// Windows does not distinguish case in class names, so neither does this: "LISTBOX" and "ListBox"
// are the same class.
bool SameClass(HWND window, const wchar_t* name) { return _wcsicmp(ClassName(window).c_str(), name) == 0; }

}  // namespace

RunningPicker::RunningPicker(const std::wstring& arguments)
    : RunningPicker(CommandLine{L"\"" + ProgramUnderTest() + L"\"" + (arguments.empty() ? L"" : L" " + arguments)}) {}

RunningPicker::RunningPicker(const CommandLine& command_line)
    : process_(StartChildWithCommandLine(ProgramUnderTest(), command_line.text)) {}

RunningPicker::RunningPicker(const std::wstring& program, const ChildStart& start)
    : process_(StartChild(program, start)) {}

HWND RunningPicker::Form() const {
  if (!Started()) return nullptr;
  const auto forms = TopLevelWindows(ProcessId(), kFormClass);
  return forms.empty() ? nullptr : forms.front();
}

HWND RunningPicker::WaitForForm() {
  if (!Started()) return nullptr;
  HWND form = nullptr;
  bool box = false;
  // A visible form, a visible box or the end of the process ends the wait, so a run that cannot
  // succeed does not use up the whole patience. The form is tested first and therefore wins over a
  // box that is open at the same time.
  WaitUntil([&] {
    form = Form();
    if (form && IsWindowVisible(form)) return true;
    box = false;
    for (HWND candidate : TopLevelWindows(ProcessId(), kMessageBoxClass)) box = box || IsWindowVisible(candidate);
    return box || !Running();
  });
  // Tested again because the wait may have ended on a box while the form exists but is still
  // hidden.
  if (form && IsWindowVisible(form)) return form;
  ADD_FAILURE() << "the picker window did not show; " << State();
  return nullptr;
}

HWND RunningPicker::WaitForBox() {
  if (!Started()) return nullptr;
  HWND box = nullptr;
  WaitUntil([&] {
    const auto boxes = TopLevelWindows(ProcessId(), kMessageBoxClass);
    // There is no break: with several boxes visible, the last in z-order, the lowest one, is
    // returned.
    for (HWND candidate : boxes)
      if (IsWindowVisible(candidate)) box = candidate;
    return box != nullptr || !Running();
  });
  if (!box) ADD_FAILURE() << "no message box appeared; " << State();
  return box;
}

std::optional<DWORD> RunningPicker::WaitForExit() { return process_.WaitForExit(kPatience); }

std::string RunningPicker::State() const {
  if (!Running()) return "the process ended with exit code " + std::to_string(process_.ExitCode());
  std::string what = "the process is running";
  for (HWND box : TopLevelWindows(ProcessId(), kMessageBoxClass)) {
    if (!IsWindowVisible(box)) continue;
    const MessageBoxView view = ReadMessageBox(box);
    what += " and shows a box \"" + Narrow(view.caption) + "\": \"" + Narrow(view.text) + "\"";
  }
  if (HWND form = Form()) what += IsWindowVisible(form) ? ", form visible" : ", form hidden";
  return what;
}

PickerWindow FindPickerParts(HWND form) {
  PickerWindow parts;
  parts.form = form;
  // A null form gives empty parts without a failure for each of them; WaitForForm has reported its
  // absence already.
  if (!form) return parts;
  parts.application = GetWindow(form, GW_OWNER);
  for (HWND child : Children(form)) {
    if (SameClass(child, L"ListBox")) {
      parts.file_list = child;
    } else if (SameClass(child, L"ComboBox")) {
      parts.combo = child;
    } else if (SameClass(child, L"Button")) {
      const std::wstring caption = WindowText(child);
      if (caption == L"一時変更") parts.button1 = child;
      if (caption == L"恒久変更") parts.button2 = child;
      if (caption == L"戻る") parts.button3 = child;
    }
  }
  // The edit field is a child of the combo box, not of the form, so the loop over the form's
  // direct children does not meet it.
  if (parts.combo) parts.combo_edit = FindWindowExW(parts.combo, nullptr, L"Edit", nullptr);
  // EXPECT lets one run report all the missing parts; ASSERT cannot be used in a function that
  // returns a value. Callers that need the parts check Complete().
  EXPECT_TRUE(parts.application && SameClass(parts.application, kApplicationClass))
      << "the form's owner is not the application window";
  EXPECT_NE(nullptr, parts.file_list) << "no list box on the form";
  EXPECT_NE(nullptr, parts.combo) << "no combo box on the form";
  EXPECT_NE(nullptr, parts.combo_edit) << "the combo box has no edit field";
  EXPECT_NE(nullptr, parts.button1) << "no button 一時変更";
  EXPECT_NE(nullptr, parts.button2) << "no button 恒久変更";
  EXPECT_NE(nullptr, parts.button3) << "no button 戻る";
  return parts;
}

HWND WaitForFormPastRegisteredPictureMessage(RunningPicker& picker) {
  if (!ExpectBoxBeforeWindow(picker, BoxKind::kMessage, kNoRegisteredPictureText)) return nullptr;
  return picker.WaitForForm();
}

// Differences in owner, caption, text, icon or buttons are recorded as failures, but the box is
// closed all the same so that the program can go on. True therefore means only that a box came and
// went, not that it was the right one.
bool ExpectBoxBeforeWindow(RunningPicker& picker, BoxKind kind, const std::wstring& text) {
  const HWND box = picker.WaitForBox();
  if (!box) return false;
  const HWND form = picker.Form();
  EXPECT_FALSE(form && IsWindowVisible(form)) << "the window showed before the box";
  const HWND owner = GetWindow(box, GW_OWNER);
  EXPECT_TRUE(owner && SameClass(owner, kApplicationClass)) << "the box does not belong to the program";
  const MessageBoxView view = ReadMessageBox(box);
  EXPECT_EQ(L"nuvelto", view.caption);
  EXPECT_EQ(Narrow(text), Narrow(view.text));
  if (kind == BoxKind::kMessage) {
    EXPECT_FALSE(view.icon_shown) << "the message has an icon: an error box?";
  } else {
    EXPECT_TRUE(view.icon_shown) << "the error box has no icon";
    EXPECT_EQ("error", WaitForStandardIcon(box, "error"));
  }
  EXPECT_EQ(std::vector<std::wstring>{L"OK"}, view.buttons);
  // The handle has to be gone before returning, or the next WaitForBox could find this same box
  // again.
  if (!PressOk(box) || !WaitUntil([&] { return !IsWindow(box); })) {
    ADD_FAILURE() << "the box did not close";
    return false;
  }
  return true;
}

std::string EntriesText(const std::vector<std::wstring>& entries) {
  std::string text = "[";
  for (const auto& entry : entries) text += (text.size() > 1 ? ", " : "") + Narrow(entry);
  return text + "]";
}

std::vector<std::wstring> ComboEntries(HWND combo) {
  auto entries = ReadComboEntries(combo);
  if (!entries) ADD_FAILURE() << "the combo box did not answer CB_GETCOUNT";
  return entries.value_or(std::vector<std::wstring>{});
}

// The match is exact, including case, and the first of several equal entries counts.
int EntryIndex(HWND combo, const std::wstring& name) {
  const auto entries = ComboEntries(combo);
  const auto at = std::find(entries.begin(), entries.end(), name);
  EXPECT_NE(entries.end(), at) << Narrow(name) << " is not listed";
  return at == entries.end() ? -1 : static_cast<int>(at - entries.begin());
}

int ComboSelection(HWND combo) {
  LRESULT selection = CB_ERR;
  SendAndWait(combo, CB_GETCURSEL, 0, 0, &selection);
  return static_cast<int>(selection);
}

// Success is judged by reading the selection back, because CB_SETCURSEL answers CB_ERR for index
// -1 even though it clears the selection as asked. An index of -1, such as EntryIndex gives for a
// missing name, thus clears the selection and returns true. The message sends no CBN_SELCHANGE, so
// the program is not told of the change as it would be after a user's choice.
bool SelectComboEntry(HWND combo, int index) {
  LRESULT result = CB_ERR;
  SendAndWait(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0, &result);
  return ComboSelection(combo) == index;
}

// The ASSERTs leave only this function; a caller that must not go on after a failure has to check
// for it.
void ClearComboField(const PickerWindow& parts) {
  SendAndWait(parts.combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SendAndWait(parts.combo_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  ASSERT_EQ(-1, ComboSelection(parts.combo));
  ASSERT_EQ(L"", WindowText(parts.combo_edit));
}

}  // namespace wine_test
