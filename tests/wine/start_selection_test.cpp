// The initial selection: the message dialog that opens when no entry is the
// registered picture (before the window, after the first entry has been
// selected; closed with OK, Enter or Esc), an empty list, and a first or
// matched entry whose preview fails, which shows the error instead of the
// message.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/picker.h"
#include "support/program_texts.h"
#include "support/registry_values.h"
#include "support/start_cases.h"
#include "support/start_outcome.h"
#include "support/text_ink.h"
#include "support/unmet.h"
#include "window_reader/canvas.h"
#include "window_reader/input.h"
#include "window_reader/message_box.h"
#include "window_reader/process_memory.h"
#include "window_reader/report_text.h"
#include "window_reader/screen.h"
#include "window_reader/waiting.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr COLORREF kAlpha = RGB(0, 160, 0);
constexpr COLORREF kSea = RGB(0, 64, 192);

class StartSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_UNLESS_MET(version_.Unmet());
    ASSERT_NO_FATAL_FAILURE(folders_.AddFolder(L"C:", L"pics"));
  }

  ProgramWindowsVersion version_{L"win7"};
  PictureFiles folders_;
  PictureFiles pictures_{PictureFiles::Wallpaper::kUntouched};
};

TEST_F(StartSelection, MessageDialogOpensAloneBeforeTheWindowAndClosesWithOkEnterOrEsc) {
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), "alpha.bmp", kAlpha));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), "Sea.bmp", kSea));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap("C:\\pics", "other.bmp", kSea));
  RegisteredWallPaper registered(WallPaperValue::Text(REG_SZ, "C:\\pics\\other.bmp"));

  enum class Close { kOkButton, kEnter, kEsc };
  const struct {
    const char* label;
    Close close;
  } cases[] = {{"OK pressed", Close::kOkButton}, {"Enter", Close::kEnter}, {"Esc", Close::kEsc}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RunningPicker picker(L"R");
    const HWND box = picker.WaitForBox();
    if (!box) continue;

    // The dialog: caption, the text unchanged, no icon, one OK button.
    const MessageBoxView view = ReadMessageBox(box);
    EXPECT_EQ(L"nuvelto", view.caption);
    EXPECT_EQ(Narrow(kNoRegisteredPictureText), Narrow(view.text));
    EXPECT_EQ(std::vector<std::wstring>{L"OK"}, view.buttons);
    for (HWND child : Children(box)) {
      const bool icon = _wcsicmp(ClassName(child).c_str(), L"Static") == 0 &&
                        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
      EXPECT_FALSE(icon && IsWindowVisible(child)) << "the message has an icon";
    }

    // It stands alone: the window is not shown yet, although the first
    // entry is already selected; the program's other windows take no input.
    const HWND form = picker.Form();
    ASSERT_NE(nullptr, form) << "the window is created before its creation handler runs";
    EXPECT_FALSE(IsWindowVisible(form)) << "the window showed before the message";
    EXPECT_EQ(0, ComboSelection(FindPickerParts(form).combo)) << "the first entry is selected before the message";
    const HWND application = GetWindow(form, GW_OWNER);
    EXPECT_FALSE(application && IsWindowEnabled(application)) << "the message is not modal";

    switch (c.close) {
      case Close::kOkButton:
        ASSERT_TRUE(PressOk(box));
        break;
      case Close::kEnter:
      case Close::kEsc:
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == box; })) << "the message is not in front";
        PressKey(c.close == Close::kEnter ? VK_RETURN : VK_ESCAPE);
        break;
    }
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the message did not close";

    // Then the window, with the first entry's picture.
    if (!picker.WaitForForm()) continue;
    const PickerWindow parts = FindPickerParts(form);
    EXPECT_EQ(0, ComboSelection(parts.combo));
    EXPECT_EQ(kAlpha, WaitForScreenPixel(form, kBoxLeft + 90, kBoxTop + 72, kAlpha));
    EXPECT_EQ(Narrow(PictureFolder() + L"\\"), Narrow(CurrentDirectoryOf(picker.ProcessId())));
    EXPECT_TRUE(TopLevelWindows(picker.ProcessId(), L"#32770").empty()) << "another box opened";
  }
}

TEST_F(StartSelection, MessageDialogTextIsInTheSystemMessageFontUnderVersion5And6) {
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap("C:\\pics", "other.bmp", kSea));
  RegisteredWallPaper registered(WallPaperValue::Text(REG_SZ, "C:\\pics\\other.bmp"));

  // The text's size in the message font, wrapped at half the screen's width.
  // Under version 5 the program asks for the shorter metrics record that
  // systems before Vista know. Wine 8 answers either size, so this shows that
  // the version-5 path gets the font too, not that the longer size would fail.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  const std::wstring text = kNoRegisteredPictureText;
  RECT expected{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
  {
    Canvas canvas(1, 1);
    const SelectedFont font(canvas.Dc(), platform::UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont)));
    DrawTextW(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &expected,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  }

  UnmetRows unmet;
  for (const wchar_t* version : {L"win7", L"winxp"}) {
    SCOPED_TRACE(Narrow(version));
    ProgramWindowsVersion reported(version);
    if (!unmet.Met(Narrow(version), reported.Unmet())) continue;
    RunningPicker picker(L"R");
    const HWND box = picker.WaitForBox();
    if (!box) continue;
    ASSERT_EQ(text, ReadMessageBox(box).text);
    const SIZE shown = ClientSize(GetDlgItem(box, 100));  // the dialog's text
    EXPECT_EQ(expected.right, shown.cx);
    EXPECT_EQ(expected.bottom, shown.cy);
    ASSERT_TRUE(PressOk(box));
  }
  SKIP_UNLESS_MET(unmet.Unmet());
}

TEST_F(StartSelection, AFailingPreviewOfTheEntryToSelectShowsTheErrorAndNoMessage) {
  // The first entry and a later one are not pictures.
  ASSERT_NO_FATAL_FAILURE(pictures_.AddGarbage(PictureFolderA(), "alpha.bmp"));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), "Sea.bmp", kSea));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddGarbage(PictureFolderA(), "tide.bmp"));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap("C:\\pics", "other.bmp", kSea));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap("C:\\pics", "tide.bmp", kSea));

  const std::wstring invalid = kInvalidBitmapText;
  const StartCase cases[] = {
      // The error ends the start-up where the message would have come:
      // the entry stays selected and the window opens in its layout and
      // colour, with nothing in the preview box.
      {"no entry matches",
       "C:\\pics\\other.bmp",
       {StartOutcome::Box::kError, invalid, L"alpha.bmp", kRedBackground, {}}},
      {"the matched entry",
       "C:\\pics\\tide.bmp",
       {StartOutcome::Box::kError, invalid, L"tide.bmp", kRedBackground, {}}},
      {"a good picture matched", PictureFolderA() + "\\Sea.bmp", StartOutcome::Matched(L"Sea.bmp", kSea)},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(StartSelection, AfterTheRegisteredPathsErrorAFailingFirstPreviewShowsItsOwnBox) {
  ASSERT_NO_FATAL_FAILURE(pictures_.AddGarbage(PictureFolderA(), "alpha.bmp"));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), "Sea.bmp", kSea));
  RegisteredWallPaper registered(WallPaperValue::Text(REG_SZ, "C:\\pics\\gone.bmp"));

  // Two error boxes, in this order, both before the window; no message.
  RunningPicker picker(L"R");
  for (const wchar_t* text : {L"ファイルが見つかりません.", L"ビットマップイメージが不正です."}) {
    SCOPED_TRACE(Narrow(text));
    ASSERT_TRUE(ExpectBoxBeforeWindow(picker, BoxKind::kError, text));
  }
  const HWND form = picker.WaitForForm();
  ASSERT_TRUE(form);
  const PickerWindow parts = FindPickerParts(form);
  ASSERT_TRUE(parts.Complete());
  EXPECT_EQ(2u, ComboEntries(parts.combo).size());
  EXPECT_EQ(0, ComboSelection(parts.combo)) << "the first entry stays selected";
  EXPECT_TRUE(TopLevelWindows(picker.ProcessId(), L"#32770").empty()) << "another box opened";
}

TEST_F(StartSelection, WithNothingListedTheMessageShowsAndNothingIsSelected) {
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap("C:\\pics", "sea.bmp", kSea));
  const StartOutcome message{StartOutcome::Box::kMessage, {}, {}, kRedBackground, {}};
  const StartCase cases[] = {
      {"an existing file", WallPaperValue::Text(REG_SZ, "C:\\pics\\sea.bmp"), message},
      {"a folder", WallPaperValue::Text(REG_SZ, "C:\\pics\\"), message},
      {"nothing registered", WallPaperValue::NoValue(), message},
  };
  RunCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace wine_test
