// The two apply buttons, judged by their effect on the system as another
// process sees it: Button1 changes the current desktop picture and leaves the
// one stored in the profile; Button2 stores it; with no entry selected
// neither changes anything.
//
// Each case starts from known values: the stored picture is a file named
// like a listed entry but outside the picture folder (so the program starts
// with that entry chosen, without a message, yet applying the entry gives a
// different path), and the current picture is yet another path. The stored
// one is put back at the end.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "support/desktop_picture.h"
#include "support/fixtures.h"
#include "support/picker.h"
#include "support/setting_change_listener.h"
#include "support/test_paths.h"
#include "support/unmet.h"
#include "support/windows_folder.h"
#include "window_reader/report_text.h"
#include "window_reader/waiting.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr wchar_t kElsewhere[] = L"C:\\nvt-elsewhere";
constexpr wchar_t kStoredBefore[] = L"C:\\nvt-elsewhere\\A.bmp";
constexpr wchar_t kCurrentBefore[] = L"C:\\nvt-elsewhere\\current.bmp";

// The wParams of LISTENER's WM_SETTINGCHANGE messages, "[20, 47]".
std::string SeenText(const SettingChangeListener& listener) {
  std::string text;
  for (WPARAM action : listener.Seen()) text += (text.empty() ? "" : ", ") + std::to_string(action);
  return "[" + text + "]";
}

// Presses the button and returns once the program has handled the press.
void Press(HWND button) { ASSERT_TRUE(SendAndWait(button, BM_CLICK)) << "the program did not take the press"; }

class ApplyButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_UNLESS_MET(version_.Unmet());
    ASSERT_NO_FATAL_FAILURE(elsewhere_.AddFolder(L"C:", L"nvt-elsewhere"));
    ASSERT_NO_FATAL_FAILURE(elsewhere_.AddFile(kElsewhere, L"A.bmp"));
    ASSERT_NO_FATAL_FAILURE(SetDesktopPictures(kStoredBefore, kCurrentBefore));
  }

  // Lists NAMES in the picture folder (made fresh, unless the case has made
  // it already with more in it), starts the program and finds its window's
  // parts.
  void Start(std::initializer_list<const wchar_t*> names) {
    if (!files_) files_.emplace();
    for (const wchar_t* name : names) ASSERT_NO_FATAL_FAILURE(files_->AddFile(PictureFolder(), name));
    picker_.emplace();
    parts_ = FindPickerParts(picker_->WaitForForm());
    ASSERT_TRUE(parts_.Complete());
  }

  ProgramWindowsVersion version_{L"win7"};
  DesktopPictureRestorer restorer_;
  PictureFiles elsewhere_{PictureFiles::Wallpaper::kUntouched};
  std::optional<PictureFiles> files_;
  std::optional<RunningPicker> picker_;  // ended before its files go
  PickerWindow parts_;
};

TEST_F(ApplyButtons, Button1ChangesTheCurrentPictureAndLeavesTheStoredOne) {
  ASSERT_NO_FATAL_FAILURE(Start({L"A.bmp", L"b.jpg", L"壁紙.bmp"}));

  // Two presses on two entries: each press applies the entry selected then.
  for (const wchar_t* entry : {L"b.jpg", L"壁紙.bmp"}) {
    SCOPED_TRACE(Narrow(entry));
    const int index = EntryIndex(parts_.combo, entry);
    ASSERT_TRUE(SelectComboEntry(parts_.combo, index));
    Press(parts_.button1);
    EXPECT_EQ(Narrow(InPictureFolder(entry)), Narrow(CurrentDesktopPicture()));
    EXPECT_EQ(Narrow(kStoredBefore), Narrow(StoredDesktopPicture()));
    // The press changes nothing in the window.
    EXPECT_EQ(index, ComboSelection(parts_.combo));
    EXPECT_TRUE(picker_->Running() && IsWindowVisible(parts_.form));
  }
}

TEST_F(ApplyButtons, Button2StoresThePictureInTheProfile) {
  ASSERT_NO_FATAL_FAILURE(Start({L"A.bmp", L"b.jpg", L"壁紙.bmp"}));

  ASSERT_TRUE(SelectComboEntry(parts_.combo, EntryIndex(parts_.combo, L"壁紙.bmp")));
  Press(parts_.button2);
  EXPECT_EQ(Narrow(InPictureFolder(L"壁紙.bmp")), Narrow(StoredDesktopPicture()));
  EXPECT_EQ(Narrow(InPictureFolder(L"壁紙.bmp")), Narrow(CurrentDesktopPicture()));
  EXPECT_TRUE(picker_->Running() && IsWindowVisible(parts_.form));
}

// The temporary change is announced (SPIF_SENDCHANGE): every top-level
// window hears of the new desktop picture, so that the desktop and the other
// programs follow it at once.
TEST_F(ApplyButtons, Button1AnnouncesTheNewPictureToTopLevelWindows) {
  if (RunningUnderWine()) GTEST_SKIP() << "Wine sends no WM_SETTINGCHANGE for SPIF_SENDCHANGE";
  SettingChangeListener listener;
  ASSERT_TRUE(listener.Window());
  ASSERT_NO_FATAL_FAILURE(Start({L"A.bmp", L"b.jpg"}));

  ASSERT_TRUE(SelectComboEntry(parts_.combo, EntryIndex(parts_.combo, L"b.jpg")));
  Press(parts_.button1);
  EXPECT_TRUE(listener.WaitFor(SPI_SETDESKWALLPAPER, kPatience))
      << "no WM_SETTINGCHANGE(SPI_SETDESKWALLPAPER); seen: " << SeenText(listener);
  EXPECT_EQ(Narrow(InPictureFolder(L"b.jpg")), Narrow(CurrentDesktopPicture()));
}

// The stored change is not announced (SPIF_UPDATEINIFILE alone): within a
// fair wait after the press, no window hears of a new desktop picture,
// though the stored value has changed and the window hears broadcasts.
TEST_F(ApplyButtons, Button2StoresThePictureWithoutAnnouncingIt) {
  SettingChangeListener listener;
  ASSERT_TRUE(listener.Window());
  ASSERT_NO_FATAL_FAILURE(Start({L"A.bmp", L"b.jpg"}));

  ASSERT_TRUE(SelectComboEntry(parts_.combo, EntryIndex(parts_.combo, L"b.jpg")));
  Press(parts_.button2);
  ASSERT_EQ(Narrow(InPictureFolder(L"b.jpg")), Narrow(StoredDesktopPicture())) << "the press stored nothing";
  EXPECT_FALSE(listener.WaitFor(SPI_SETDESKWALLPAPER, 3000))
      << "WM_SETTINGCHANGE(SPI_SETDESKWALLPAPER) came; seen: " << SeenText(listener);
  EXPECT_TRUE(listener.HearsBroadcasts()) << "the listener hears no broadcast, so it could not have heard one";
}

TEST_F(ApplyButtons, BothButtonsApplyAPictureKeptInASubfolder) {
  files_.emplace();
  ASSERT_NO_FATAL_FAILURE(files_->AddFolder(PictureFolder(), L"Theme2"));
  for (const wchar_t* name : {L"img10.jpg", L"img11.jpg"})
    ASSERT_NO_FATAL_FAILURE(files_->AddFile(InPictureFolder(L"Theme2"), name));
  ASSERT_NO_FATAL_FAILURE(Start({L"A.bmp"}));

  const std::wstring entry = L"Theme2\\img10.jpg";
  ASSERT_TRUE(SelectComboEntry(parts_.combo, EntryIndex(parts_.combo, entry)));
  Press(parts_.button1);
  EXPECT_EQ(Narrow(InPictureFolder(entry)), Narrow(CurrentDesktopPicture()));
  EXPECT_EQ(Narrow(kStoredBefore), Narrow(StoredDesktopPicture()));
  Press(parts_.button2);
  EXPECT_EQ(Narrow(InPictureFolder(entry)), Narrow(StoredDesktopPicture()));
  EXPECT_EQ(Narrow(InPictureFolder(entry)), Narrow(CurrentDesktopPicture()));
}

TEST_F(ApplyButtons, WithNoEntrySelectedNeitherButtonChangesAnything) {
  struct Case {
    const char* label;
    std::vector<const wchar_t*> files;
  };
  const Case cases[] = {
      {"selection cleared", {L"A.bmp", L"b.jpg"}},
      {"empty list", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PictureFiles files;
    for (const wchar_t* name : c.files) ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), name));
    RunningPicker picker;
    const auto parts =
        FindPickerParts(c.files.empty() ? WaitForFormPastRegisteredPictureMessage(picker) : picker.WaitForForm());
    ASSERT_TRUE(parts.Complete());
    if (!c.files.empty()) {
      // A selection made and taken back.
      ASSERT_TRUE(SelectComboEntry(parts.combo, 0));
      ASSERT_TRUE(SelectComboEntry(parts.combo, -1));
    }
    Press(parts.button1);
    Press(parts.button2);
    EXPECT_EQ(Narrow(kCurrentBefore), Narrow(CurrentDesktopPicture()));
    EXPECT_EQ(Narrow(kStoredBefore), Narrow(StoredDesktopPicture()));
    EXPECT_TRUE(TopLevelWindows(picker.ProcessId(), L"#32770").empty()) << "a box opened";
  }
}

TEST_F(ApplyButtons, AnEntrySelectedByTypingIsAppliedAndBackspaceTakesTheSelectionBack) {
  ASSERT_NO_FATAL_FAILURE(Start({L"A.bmp", L"c.bmp", L"cc.bmp"}));
  ASSERT_NO_FATAL_FAILURE(ClearComboField(parts_));

  ASSERT_TRUE(SendAndWait(parts_.combo_edit, WM_CHAR, L'c', 1));
  ASSERT_EQ(EntryIndex(parts_.combo, L"c.bmp"), ComboSelection(parts_.combo));
  Press(parts_.button1);
  EXPECT_EQ(Narrow(InPictureFolder(L"c.bmp")), Narrow(CurrentDesktopPicture()));

  // The field still reads "c", but no entry is selected any more.
  ASSERT_TRUE(SendAndWait(parts_.combo_edit, WM_CHAR, L'\b', 1));
  ASSERT_EQ(-1, ComboSelection(parts_.combo));
  Press(parts_.button2);
  EXPECT_EQ(Narrow(kStoredBefore), Narrow(StoredDesktopPicture()));
  EXPECT_EQ(Narrow(InPictureFolder(L"c.bmp")), Narrow(CurrentDesktopPicture()));
}

}  // namespace
}  // namespace wine_test
