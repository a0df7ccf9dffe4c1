/*
 * Compares one start of the program with what a case expects, from the first box to the current
 * directory. The fixture lays out the picture files, a case registers a picture, and the check
 * then starts the program and follows it in the order a user would see it. Steps that later ones
 * depend on return early; the others use EXPECT, so one run can report several differences.
 */
#include "support/start_outcome.h"

#include "support/desktop_picture.h"
#include "support/picker.h"
#include "support/program_texts.h"
#include "window_reader/process_memory.h"
#include "window_reader/report_text.h"
#include "window_reader/screen.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

bool AnyBoxShown(DWORD process_id) {
  // #32770 is the window class of system dialogs, message boxes included; hidden ones do not
  // count.
  for (HWND box : TopLevelWindows(process_id, L"#32770"))
    if (IsWindowVisible(box)) return true;
  return false;
}

}  // namespace

void StartFixture::SetUp() {
  // The skips come before any file is made, so a skipped case has no pictures to set up.
  SKIP_UNLESS_MET(version_.Unmet());
  // The cases spell names in code page 932.
  SKIP_UNLESS_MET(UnmetCodePage(932));
  // Each helper can fail fatally only in its own frame; the wrapper makes such a failure end SetUp
  // too.
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), "alpha.bmp", kAlpha));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), "Sea.bmp", kSea));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), "tide.bmp", kTide));
  ASSERT_NO_FATAL_FAILURE(folders_.AddFolder(L"C:", L"pics"));
  for (const char* name : {"sea.bmp", "tide.bmp", "other.bmp"})
    ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap("C:\\pics", name, kElsewhere));
}

// Returns void because ASSERT_TRUE, used at the end, needs that.
void ExpectStartOutcome(const StartOutcome& expected) {
  RunningPicker picker(L"R");
  if (!picker.Started()) return;

  if (expected.box == StartOutcome::Box::kMessage) {
    if (!ExpectBoxBeforeWindow(picker, BoxKind::kMessage, kNoRegisteredPictureText)) return;
  } else if (expected.box == StartOutcome::Box::kError) {
    if (!ExpectBoxBeforeWindow(picker, BoxKind::kError, expected.error_text)) return;
  }

  const HWND form = picker.WaitForForm();
  if (!form) return;
  // An expected box has been closed by now, so a visible dialog here is one the case did not ask
  // for.
  EXPECT_FALSE(AnyBoxShown(picker.ProcessId())) << "another box opened";
  const PickerWindow parts = FindPickerParts(form);
  if (!parts.Complete()) return;

  const std::vector<std::wstring> entries = ComboEntries(parts.combo);
  const int selection = ComboSelection(parts.combo);
  // No selection (-1) or an index past the list gives an empty name instead of reading out of
  // bounds: with three entries, 3 gives "".
  const std::wstring selected =
      selection >= 0 && static_cast<std::size_t>(selection) < entries.size() ? entries[selection] : L"";
  EXPECT_EQ(Narrow(expected.selected), Narrow(selected)) << "selected index " << selection;
  // An index past the list also yields an empty name, so the index itself must be -1.
  if (expected.selected.empty()) {
    EXPECT_EQ(-1, selection);
  }

  // An empty expected list means the case leaves the list unchecked, not that the list must be
  // empty.
  if (!expected.entries.empty()) {
    EXPECT_EQ(EntriesText(expected.entries), EntriesText(entries)) << "the list";
  }

  // The layout and the colour option have run.
  const RECT combo = RectIn(parts.combo, form);
  EXPECT_EQ(12, combo.left) << "the layout was not applied";
  const SIZE outer = OuterSize(form);
  EXPECT_EQ(208, outer.cx);
  EXPECT_EQ(246, outer.cy);
  const SIZE client = ClientSize(form);
  EXPECT_EQ(Hex(kRedBackground), Hex(WaitForScreenPixel(form, 3, client.cy / 2, kRedBackground)))
      << "the window's colour at its left edge";

  // The middle of the preview box, and a point near its far corner: a picture
  // that fills the box shows its one colour at both.
  const POINT samples[] = {{kBoxLeft + kBoxWidth / 2, kBoxTop + kBoxHeight / 2},
                           {kBoxLeft + kBoxWidth - 8, kBoxTop + kBoxHeight - 3}};
  for (const POINT& at : samples) {
    EXPECT_EQ(Hex(expected.preview), Hex(WaitForScreenPixel(form, at.x, at.y, expected.preview)))
        << "preview box at client (" << at.x << "," << at.y << ")";
  }

  std::string why;
  const std::wstring directory = CurrentDirectoryOf(picker.ProcessId(), &why);
  EXPECT_EQ(Narrow(expected.picture_folder + L"\\"), Narrow(directory)) << "the program's current directory " << why;

  // Skipped when nothing is selected, as there is then no entry whose path could be stored.
  if (expected.box == StartOutcome::Box::kError && !expected.selected.empty()) {
    // After the error the window is as usable as after any start.
    ASSERT_TRUE(SendAndWait(parts.button2, BM_CLICK)) << "the program did not take the press";
    EXPECT_EQ(Narrow(expected.picture_folder + L"\\" + expected.selected), Narrow(StoredDesktopPicture()))
        << "Button2 did not store the selected entry";
  }
}

}  // namespace wine_test
