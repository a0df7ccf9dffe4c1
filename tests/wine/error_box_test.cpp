// A picture folder that cannot be entered: the error box as the user sees it
// (caption, icon, text, button), opened before the window, and the window
// that opens afterwards in its design layout and colour.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"
#include "support/picker.h"
#include "support/unmet.h"
#include "window_reader/screen.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

TEST(ErrorBox, MissingPictureFolderIsReportedBeforeTheWindowWhichOpensInItsDesignLayout) {
  struct Case {
    const char* label;
    PictureFiles::Wallpaper folder;
    const wchar_t* text;  // the message of the system's error code, with the full stop the box adds
  };
  const Case cases[] = {
      {"Web\\Wallpaper missing (error 2)", PictureFiles::Wallpaper::kAbsentWithWeb, L"ファイルが見つかりません."},
      {"Web missing too (error 3)", PictureFiles::Wallpaper::kAbsentNoWeb, L"ファイル名の指定が間違っています."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ProgramWindowsVersion version(L"win7");
    SKIP_UNLESS_MET(version.Unmet());
    PictureFiles files(c.folder);
    // A colour letter that the creation handler never reaches.
    RunningPicker picker(L"R");

    if (!ExpectBoxBeforeWindow(picker, BoxKind::kError, c.text)) continue;
    const HWND form = picker.WaitForForm();
    if (!form) continue;
    const auto parts = FindPickerParts(form);
    if (!parts.Complete()) continue;

    const SIZE client = ClientSize(form);
    EXPECT_EQ(199, client.cx);
    EXPECT_EQ(208, client.cy);
    const RECT combo = RectIn(parts.combo, form);
    EXPECT_EQ(6, combo.left);
    EXPECT_EQ(30, combo.top);
    EXPECT_EQ(180, combo.right - combo.left);
    EXPECT_TRUE(ComboEntries(parts.combo).empty());
    EXPECT_EQ(-1, ComboSelection(parts.combo));

    EXPECT_EQ(kSkyBlue, WaitForScreenPixel(form, 100, 120, kSkyBlue)) << "not sky blue";
    EXPECT_EQ(kSkyBlue, WaitForScreenPixel(form, 100, client.cy - 3, kSkyBlue)) << "not sky blue";
    EXPECT_TRUE(TopLevelWindows(picker.ProcessId(), L"#32770").empty()) << "another box opened";
  }
}

}  // namespace
}  // namespace wine_test
