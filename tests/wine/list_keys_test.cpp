// The keys in the drop-down list, pressed for real through the system's
// input queue, as a user would: under version 6 of the common controls the
// combo box is another implementation than user32's, so its field's keys are
// the system's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/desktop_picture.h"
#include "support/fixtures.h"
#include "support/picker.h"
#include "support/preview_box.h"
#include "support/registry_values.h"
#include "support/unmet.h"
#include "support/windows_folder.h"
#include "window_reader/input.h"
#include "window_reader/report_text.h"
#include "window_reader/waiting.h"
#include "window_reader/window_info.h"

namespace wine_test {

using namespace window_reader;

namespace {

// Four pictures, one colour each, so that the box shows which entry is
// selected.
class ListKeys : public ::testing::Test {
 protected:
  static constexpr COLORREF kColours[] = {kRed, kGreen, kBlue, kYellow};

  void SetUp() override {
    SKIP_UNLESS_MET(version_.Unmet());
    const char* names[] = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
    for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(files_.AddBitmap(PictureFolderA(), names[i], kColours[i]));
    picker_.emplace();
    form_ = picker_->WaitForForm();
    ASSERT_TRUE(form_);
    parts_ = FindPickerParts(form_);
    ASSERT_TRUE(parts_.Complete());
    ASSERT_EQ(0, ComboSelection(parts_.combo));
    ASSERT_EQ("", WaitForPreview(form_, Shows(0)));
    // A click puts the keyboard focus into the field, as the list is no tab
    // stop.
    ClickAt(parts_.combo_edit, 4, 4);
    ASSERT_TRUE(WaitUntil([&] { return FocusOfThreadOf(form_) == parts_.combo_edit; }))
        << "the click did not put the focus into the list's field";
  }

  static ExpectedPreview Shows(int entry) { return {kBoxWidth, kBoxHeight, Uniform(kColours[entry]), 0}; }

  bool Dropped() {
    LRESULT dropped = 0;
    return SendAndWait(parts_.combo, CB_GETDROPPEDSTATE, 0, 0, &dropped) && dropped;
  }

  // Presses KEY, then waits until the program has handled it and everything
  // it posted to itself.
  void Press(WORD key, bool shift = false) {
    PressKey(key, shift);
    Sleep(50);
    ASSERT_TRUE(SendAndWait(form_, WM_NULL));
  }

  ProgramWindowsVersion version_{L"win7"};
  DesktopPictureRestorer desktop_;
  PictureFiles files_;
  RegisteredWallPaper registered_{WallPaperValue::Path(InPictureFolder(L"a.bmp"))};
  std::optional<RunningPicker> picker_;  // started once the pictures are there
  HWND form_ = nullptr;
  PickerWindow parts_;
};

TEST_F(ListKeys, ArrowsF4EscAndEnterChooseEntriesAndThePreviewFollows) {
  const std::wstring desktop_before = CurrentDesktopPicture();
  struct Step {
    const char* label;
    WORD key;
    int selected;  // afterwards; once the list is closed, the box shows it
    bool dropped;  // the list is open afterwards (and covers the box)
  };
  const Step steps[] = {
      {"Down picks the next entry", VK_DOWN, 1, false},
      {"Down again", VK_DOWN, 2, false},
      {"Up picks the entry before", VK_UP, 1, false},
      {"F4 opens the list and keeps the entry", VK_F4, 1, true},
      {"Down in the open list picks the next entry", VK_DOWN, 2, true},
      {"Enter closes the list on that entry", VK_RETURN, 2, false},
      {"F4 opens the list again", VK_F4, 2, true},
      {"Up in the open list", VK_UP, 1, true},
      {"Esc closes the list", VK_ESCAPE, 1, false},
      {"Enter in the closed field presses no button", VK_RETURN, 1, false},
      {"Esc in the closed field closes nothing", VK_ESCAPE, 1, false},
      {"Down from the field again", VK_DOWN, 2, false},
      {"Down", VK_DOWN, 3, false},
      {"Down on the last entry stays there", VK_DOWN, 3, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    ASSERT_NO_FATAL_FAILURE(Press(step.key));
    ASSERT_TRUE(picker_->Running()) << "the program ended";
    EXPECT_TRUE(IsWindowVisible(form_)) << "the window closed";
    EXPECT_EQ(step.dropped, Dropped());
    EXPECT_EQ(step.selected, ComboSelection(parts_.combo));
    if (!step.dropped) {
      EXPECT_EQ("", WaitForPreview(form_, Shows(step.selected)));
    }
  }
  EXPECT_EQ(Narrow(desktop_before), Narrow(CurrentDesktopPicture())) << "a key applied a picture";
}

TEST_F(ListKeys, TypedKeysCompleteToAnEntryAndBackspaceClearsTheSelection) {
  ASSERT_NO_FATAL_FAILURE(ClearComboField(parts_));
  struct Step {
    const char* label;
    WORD key;
    bool shift;
    const wchar_t* text;  // the field afterwards
    int selected;
    int shown;  // the entry the box shows
  };
  const Step steps[] = {
      {"c completes to c.bmp", 'C', false, L"c.bmp", 2, 2},
      {"Backspace removes the completed part and the selection", VK_BACK, false, L"c", -1, 2},
      {"Backspace empties the field", VK_BACK, false, L"", -1, 2},
      {"Shift+B completes to b.bmp, case ignored", 'B', true, L"b.bmp", 1, 1},
      {"x after b matches nothing and replaces the completed part", 'X', false, L"bx", -1, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    ASSERT_NO_FATAL_FAILURE(Press(step.key, step.shift));
    // Each key changes the field: on a slow machine the typed key may reach
    // the program after Press has seen it idle, so wait for the text (a lost
    // or wrong key still fails, when the wait runs out).
    WaitUntil([&] { return WindowText(parts_.combo_edit) == step.text; });
    EXPECT_EQ(Narrow(step.text), Narrow(WindowText(parts_.combo_edit)));
    EXPECT_EQ(step.selected, ComboSelection(parts_.combo));
    EXPECT_EQ("", WaitForPreview(form_, Shows(step.shown)));
  }
}

}  // namespace
}  // namespace wine_test
