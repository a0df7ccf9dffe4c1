// Typing into the drop-down list's edit field: a typed character completes
// the text to the first entry in list order that begins with it (letter case
// ignored), selects that entry and highlights the completed part; Backspace
// removes the highlighted part, or the character before the caret, and
// leaves no entry selected.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"
#include "support/picker.h"
#include "support/registry_values.h"
#include "support/unmet.h"
#include "window_reader/report_text.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

TEST(ComboBoxTyping, CharactersCompleteToTheFirstMatchingEntryAndBackspaceClearsTheSelection) {
  ProgramWindowsVersion version(L"win7");
  SKIP_UNLESS_MET(version.Unmet());
  PictureFiles files;
  // Listed as a.bmp, Ba.bmp, bb.bmp, c.bmp.
  for (const wchar_t* name : {L"bb.bmp", L"c.bmp", L"Ba.bmp", L"a.bmp"})
    ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), name));
  RegisteredWallPaper registered(WallPaperValue::Path(InPictureFolder(L"a.bmp")));
  RunningPicker picker;
  const auto parts = FindPickerParts(picker.WaitForForm());
  ASSERT_TRUE(parts.Complete());
  ASSERT_EQ(4u, ComboEntries(parts.combo).size());
  // From an empty field with nothing selected, whatever start-up chose.
  ASSERT_NO_FATAL_FAILURE(ClearComboField(parts));

  struct Step {
    const char* label;
    wchar_t key;
    const wchar_t* text;  // the edit field afterwards
    int selected;         // the selected index afterwards
    int highlight_from;   // the highlighted part runs from here to the end of
                          // the text; -1: nothing highlighted, caret at the end
  };
  const Step steps[] = {
      {"b completes to the first b entry", L'b', L"Ba.bmp", 1, 1},
      {"B: the prefix bB, case ignored, moves on to bb.bmp", L'B', L"bb.bmp", 2, 2},
      {"Backspace removes the highlighted part", L'\b', L"bb", -1, -1},
      {"Backspace removes the character before the caret", L'\b', L"b", -1, -1},
      {"a character that matches no entry is typed as usual", L'x', L"bx", -1, -1},
      {"Backspace", L'\b', L"b", -1, -1},
      {"Backspace", L'\b', L"", -1, -1},
      {"C from an empty field", L'C', L"c.bmp", 3, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    ASSERT_TRUE(SendAndWait(parts.combo_edit, WM_CHAR, step.key, 1));
    const std::wstring text = WindowText(parts.combo_edit);
    EXPECT_EQ(Narrow(step.text), Narrow(text));
    EXPECT_EQ(step.selected, ComboSelection(parts.combo));
    LRESULT selection = 0;
    ASSERT_TRUE(SendAndWait(parts.combo_edit, EM_GETSEL, 0, 0, &selection));
    const int from = LOWORD(selection), to = HIWORD(selection);
    const int length = static_cast<int>(text.size());
    if (step.highlight_from >= 0) {
      EXPECT_EQ(step.highlight_from, from);
      EXPECT_EQ(length, to);
    } else {
      EXPECT_EQ(length, from) << "caret";
      EXPECT_EQ(length, to) << "something is highlighted";
    }
  }
}

}  // namespace
}  // namespace wine_test
