// The program on a system whose ANSI code page is Western (1252), not
// Japanese: its own texts are kept as Unicode, so the captions and messages
// read the same as on a Japanese system.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/fixtures.h"
#include "support/picker.h"
#include "support/program_texts.h"
#include "support/registry_values.h"
#include "support/unmet.h"
#include "window_reader/screen.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

// The system, or under Wine the group's environment, decides the code page,
// not the program; under another one the cases would prove nothing.
class WesternCodePage : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_UNLESS_MET(UnmetCodePage(1252)); }
};

TEST_F(WesternCodePage, CaptionsAreTheJapaneseTexts) {
  PictureFiles pictures;
  ASSERT_NO_FATAL_FAILURE(pictures.AddFile(PictureFolder(), L"a.bmp", 0, 90, 1));
  RegisteredWallPaper registered(WallPaperValue::Path(InPictureFolder(L"a.bmp")));
  RunningPicker picker;
  const HWND form = picker.WaitForForm();
  ASSERT_TRUE(form);
  const PickerWindow parts = FindPickerParts(form);  // finds the buttons by their Japanese captions
  ASSERT_TRUE(parts.Complete());
  EXPECT_EQ(L"nuvelto   V1.2 2008.4", WindowText(form));
  EXPECT_EQ(L"nuvelto", WindowText(parts.application));
  EXPECT_EQ(L"一時変更", WindowText(parts.button1));
  EXPECT_EQ(L"恒久変更", WindowText(parts.button2));
  EXPECT_EQ(L"戻る", WindowText(parts.button3));
}

TEST_F(WesternCodePage, ErrorBoxAndMessageDialogShowTheJapaneseTexts) {
  const struct {
    const char* label;
    PictureFiles::Wallpaper folder;
    BoxKind kind;
    const wchar_t* text;
  } cases[] = {
      {"the error box: no picture folder", PictureFiles::Wallpaper::kAbsentWithWeb, BoxKind::kError,
       L"ファイルが見つかりません."},
      // Nothing listed: the message that no picture matched.
      {"the message dialog: an empty folder", PictureFiles::Wallpaper::kPresent, BoxKind::kMessage,
       kNoRegisteredPictureText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PictureFiles files(c.folder);
    RunningPicker picker;
    ASSERT_TRUE(ExpectBoxBeforeWindow(picker, c.kind, c.text));
  }
}

TEST_F(WesternCodePage, TheCommandLineIsSplitInTheSystemsCodePage) {
  // In code page 1252 "é" (0xE9) is a letter of its own; taken for a
  // code page 932 lead byte it would swallow the blank after it, and the
  // colour letter with it.
  PictureFiles pictures;
  ASSERT_NO_FATAL_FAILURE(pictures.AddFile(PictureFolder(), L"a.bmp", 0, 90, 1));
  RegisteredWallPaper registered(WallPaperValue::Path(InPictureFolder(L"a.bmp")));
  RunningPicker picker(RunningPicker::CommandLine{L"C:\\café r"});
  const HWND form = picker.WaitForForm();
  ASSERT_TRUE(form);
  const SIZE client = ClientSize(form);
  const COLORREF red = RGB(255, 0, 0);
  EXPECT_EQ(red, WaitForScreenPixel(form, 3, client.cy / 2, red)) << "the colour letter r was not taken";
}

}  // namespace
}  // namespace wine_test
