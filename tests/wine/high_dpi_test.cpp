// The picker on screens of 96, 120, 144 and 192 DPI: every size and place of
// the design scaled by DPI / 96, the window font and the preview box with
// them; texts that fit their controls; the message dialog and the error box
// in the message font of the DPI; and a move to a monitor of another DPI
// (WM_DPICHANGED), after which the window is laid out again and the preview
// drawn from the pixels it holds.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/file_bytes.h"
#include "support/fixtures.h"
#include "support/picker.h"
#include "support/picture_files.h"
#include "support/preview_box.h"
#include "support/program_texts.h"
#include "support/registry_values.h"
#include "support/screen_dpi.h"
#include "support/text_ink.h"
#include "support/unmet.h"
#include "window_reader/message_box.h"
#include "window_reader/report_text.h"
#include "window_reader/waiting.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

// The window as the design lays it out, in pixels at one DPI. Halves round
// away from zero (at 120 DPI, 246 x 1.25 = 307.5 gives 308).
struct Layout {
  int dpi;
  SIZE outer;
  RECT button1, button2, button3, file_list;  // left, top, right, bottom in the client area
  int combo_left, combo_top, combo_width;
  BoxPlace box;
  int font_height;
};
const Layout kLayouts[] = {
    {96,
     {208, 246},
     {8, 8, 65, 25},
     {72, 8, 129, 25},
     {136, 8, 193, 25},
     {152, 54, 209, 81},
     12,
     30,
     180,
     {12, 56, 180, 144},
     -12},
    {120,
     {260, 308},
     {10, 10, 81, 31},
     {90, 10, 161, 31},
     {170, 10, 241, 31},
     {190, 68, 261, 102},
     15,
     38,
     225,
     {15, 70, 225, 180},
     -15},
    {144,
     {312, 369},
     {12, 12, 98, 38},
     {108, 12, 194, 38},
     {204, 12, 290, 38},
     {228, 81, 314, 122},
     18,
     45,
     270,
     {18, 84, 270, 216},
     -18},
    {192,
     {416, 492},
     {16, 16, 130, 50},
     {144, 16, 258, 50},
     {272, 16, 386, 50},
     {304, 108, 418, 162},
     24,
     60,
     360,
     {24, 112, 360, 288},
     -24},
};

const Layout& LayoutAt(int dpi) {
  for (const Layout& layout : kLayouts)
    if (layout.dpi == dpi) return layout;
  return kLayouts[0];
}

constexpr COLORREF kPictureColour = RGB(200, 40, 60);

std::string SizeText(SIZE size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

// The client area of a control, less the border of WIDTH that it draws.
RECT InsideBorder(HWND control, int width) {
  RECT client{};
  GetClientRect(control, &client);
  InflateRect(&client, -width, -width);
  return client;
}

// Checks that CONTROL shows TEXT in a font whose ink is FONT's (so not
// another size and not cut off), wholly inside AREA of its client area.
void ExpectTextDrawnIn(HWND control, const RECT& area, const std::wstring& text, platform::UniqueFont font,
                       const char* what) {
  const SIZE expected = TextInkSize(std::move(font), text);
  RECT ink{};
  WaitUntil([&] { return SizeOf(ink = InkOnScreen(control, area)).cx == expected.cx; }, kScreenPatience);
  const SIZE seen = SizeOf(ink);
  EXPECT_NEAR(expected.cx, seen.cx, 1) << what << ": ink " << SizeText(seen) << ", " << SizeText(expected)
                                       << " in the expected font";
  EXPECT_NEAR(expected.cy, seen.cy, 1) << what << ": ink " << SizeText(seen) << ", " << SizeText(expected)
                                       << " in the expected font";
  const SIZE room = SizeOf(area);
  EXPECT_TRUE(ink.left > 0 && ink.top > 0 && ink.right < room.cx && ink.bottom < room.cy)
      << what << ": ink " << RectText(ink) << " touches the edge of " << SizeText(room) << ": cut off";
}

// Checks the window, each control and the window font against LAYOUT, with
// the system's frame and title bar at FRAME_DPI.
void ExpectLayout(const PickerWindow& parts, const Layout& layout, int frame_dpi) {
  SCOPED_TRACE(std::to_string(layout.dpi) + " DPI");
  const HWND form = parts.form;
  const SIZE outer = OuterSize(form);
  EXPECT_EQ(SizeText(layout.outer), SizeText(outer)) << "outer size";
  // The client area is what the scaled outer size leaves inside the system's
  // frame and title bar.
  const SIZE frame = FrameAtDpi(form, frame_dpi);
  EXPECT_EQ(SizeText({outer.cx - frame.cx, outer.cy - frame.cy}), SizeText(ClientSize(form))) << "client size";

  const struct {
    const char* label;
    HWND control;
    RECT expected;
  } places[] = {
      {"Button1", parts.button1, layout.button1},
      {"Button2", parts.button2, layout.button2},
      {"Button3", parts.button3, layout.button3},
      {"file list", parts.file_list, layout.file_list},
  };
  for (const auto& place : places)
    EXPECT_EQ(RectText(place.expected), RectText(RectIn(place.control, form))) << place.label;
  // The combo box's closed height follows from its font.
  const RECT combo = RectIn(parts.combo, form);
  EXPECT_EQ(layout.combo_left, combo.left) << "combo box";
  EXPECT_EQ(layout.combo_top, combo.top) << "combo box";
  EXPECT_EQ(layout.combo_width, combo.right - combo.left) << "combo box";

  // Every caption fits its button inside the border, and the list's text
  // fits its field, in the window font of this DPI ...
  const struct {
    HWND button;
    const wchar_t* caption;
  } buttons[] = {{parts.button1, L"一時変更"}, {parts.button2, L"恒久変更"}, {parts.button3, L"戻る"}};
  for (const auto& button : buttons) {
    const SIZE extent = TextExtent(CreateUiFont(layout.font_height), button.caption);
    EXPECT_LE(extent.cx, SizeOf(InsideBorder(button.button, 2)).cx) << Narrow(button.caption) << " is wider";
  }
  const std::wstring entry = WindowText(parts.combo_edit);
  const SIZE extent = TextExtent(CreateUiFont(layout.font_height), entry);
  const SIZE field = ClientSize(parts.combo_edit);
  EXPECT_LE(extent.cx, field.cx) << Narrow(entry) << " is wider than the list's field";
  EXPECT_LE(extent.cy, field.cy) << Narrow(entry) << " is higher than the list's field";

  // ... which is the font they are drawn in, uncut. Button1 has the focus,
  // whose dotted frame would count as ink.
  ExpectTextDrawnIn(parts.button2, InsideBorder(parts.button2, 2), L"恒久変更", CreateUiFont(layout.font_height),
                    "Button2");
  ExpectTextDrawnIn(parts.button3, InsideBorder(parts.button3, 2), L"戻る", CreateUiFont(layout.font_height),
                    "Button3");
  ExpectTextDrawnIn(parts.combo_edit, InsideBorder(parts.combo_edit, 0), entry, CreateUiFont(layout.font_height),
                    "the list's field");
}

// How many lines of the combo box's list show when it is opened.
double OpenListLines(const PickerWindow& parts, DWORD process_id) {
  SendAndWait(parts.combo, CB_SHOWDROPDOWN, TRUE, 0);
  HWND list = nullptr;
  WaitUntil([&] {
    for (HWND window : TopLevelWindows(process_id, L"ComboLBox"))
      if (IsWindowVisible(window)) list = window;
    return list != nullptr;
  });
  LRESULT line_height = 0;
  if (list) SendAndWait(list, LB_GETITEMHEIGHT, 0, 0, &line_height);
  const double lines = line_height > 0 ? static_cast<double>(ClientSize(list).cy) / line_height : 0;
  EXPECT_GT(line_height, 0) << "no opened list";
  SendAndWait(parts.combo, CB_SHOWDROPDOWN, FALSE, 0);
  return lines;
}

// Each case starts the program on a screen of one DPI, with
// <Windows>\Web\Wallpaper\a.bmp registered; the case puts that picture in
// place. The test reads the program's windows in their own pixels.
class HighDpi : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_UNLESS_MET(aware_.Unmet());
    SKIP_UNLESS_MET(version_.Unmet());
  }

  PerMonitorAwareThread aware_;
  ProgramWindowsVersion version_{L"win7"};
  RegisteredWallPaper registered_{WallPaperValue::Path(InPictureFolder(L"a.bmp"))};
};

TEST_F(HighDpi, WindowControlsAndFontAreTheDesignScaledToTheScreenDpi) {
  PictureFiles pictures;
  ASSERT_NO_FATAL_FAILURE(pictures.AddBitmap(PictureFolderA(), "a.bmp", kPictureColour, 800, 600));
  // More entries than the opened list shows at once.
  for (int i = 1; i <= 12; ++i)
    ASSERT_NO_FATAL_FAILURE(pictures.AddFile(PictureFolder(), L"b" + std::to_wstring(i) + L".bmp"));
  // The lines the opened list shows, at each DPI that could be given.
  std::vector<std::pair<int, double>> lines_at;
  UnmetRows unmet;
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(std::to_string(layout.dpi) + " DPI");
    ProgramScreenDpi screen(layout.dpi);
    if (!unmet.Met(std::to_string(layout.dpi) + " DPI", screen.Unmet())) continue;
    RunningPicker picker;
    const HWND form = picker.WaitForForm();
    if (!form) continue;
    const PickerWindow parts = FindPickerParts(form);
    if (!parts.Complete()) continue;
    ExpectLayout(parts, layout, layout.dpi);
    lines_at.emplace_back(layout.dpi, OpenListLines(parts, picker.ProcessId()));
    EXPECT_GT(lines_at.back().second, 4) << "lines the opened list shows";
  }
  // The drop-down height is scaled with the lines' height: the opened list
  // shows as many lines at every DPI.
  for (const auto& [dpi, lines] : lines_at)
    EXPECT_NEAR(lines_at.front().second, lines, 1)
        << "lines the opened list shows at " << dpi << " DPI, against " << lines_at.front().first << " DPI";
  SKIP_UNLESS_MET(unmet.Unmet());
}

TEST_F(HighDpi, PreviewFitsTheScaledBoxAtItsTopLeft) {
  struct Case {
    int dpi;
    int width, height;  // the picture
    int drawn_width, drawn_height;
  };
  const Case cases[] = {
      {96, 800, 480, 180, 107},                                // the design's box, for comparison
      {120, 800, 600, 225, 168},   {120, 800, 480, 225, 134},  // not 135: the ratio is stored as a double
      {144, 800, 600, 270, 202},   {144, 600, 800, 162, 216},   {144, 800, 1200, 143, 216},  // not 144, likewise
      {144, 1280, 1024, 270, 216},                                                           // the whole box
      {192, 1920, 1080, 360, 202}, {192, 1280, 1024, 360, 288},
  };
  UnmetRows unmet;
  for (const Case& c : cases) {
    const std::string row = std::to_string(c.dpi) + " DPI, " + std::to_string(c.width) + "x" + std::to_string(c.height);
    SCOPED_TRACE(row);
    ProgramScreenDpi screen(c.dpi);
    if (!unmet.Met(row, screen.Unmet())) continue;
    PictureFiles pictures;
    ASSERT_NO_FATAL_FAILURE(pictures.AddBitmap(PictureFolderA(), "a.bmp", kPictureColour, c.width, c.height));
    RunningPicker picker;
    const HWND form = picker.WaitForForm();
    if (!form) continue;
    const ExpectedPreview expected{c.drawn_width, c.drawn_height, Uniform(kPictureColour), 0};
    EXPECT_EQ("", WaitForPreview(form, expected, LayoutAt(c.dpi).box));
  }
  SKIP_UNLESS_MET(unmet.Unmet());
}

TEST_F(HighDpi, MessageDialogAndErrorBoxSpeakInTheMessageFontOfTheDpi) {
  struct Case {
    const char* label;
    int dpi;
    PictureFiles::Wallpaper folder;
    const wchar_t* text;
  };
  constexpr wchar_t kFolderMissing[] = L"ファイルが見つかりません.";
  const Case cases[] = {
      // No picture registered: the program's own message.
      {"message dialog", 96, PictureFiles::Wallpaper::kPresent, kNoRegisteredPictureText},
      {"message dialog", 144, PictureFiles::Wallpaper::kPresent, kNoRegisteredPictureText},
      // No picture folder: the error box.
      {"error box", 96, PictureFiles::Wallpaper::kAbsentWithWeb, kFolderMissing},
      {"error box", 144, PictureFiles::Wallpaper::kAbsentWithWeb, kFolderMissing},
  };
  UnmetRows unmet;
  for (const Case& c : cases) {
    const std::string row = std::string(c.label) + " at " + std::to_string(c.dpi) + " DPI";
    SCOPED_TRACE(row);
    ProgramScreenDpi screen(c.dpi);
    if (!unmet.Met(row, screen.Unmet())) continue;
    PictureFiles pictures(c.folder);
    RegisteredWallPaper nothing_registered(WallPaperValue::NoValue());
    RunningPicker picker;
    const HWND box = picker.WaitForBox();
    if (!box) continue;
    HWND text = GetDlgItem(box, 0xFFFF);
    for (HWND child : Children(box)) {
      if (!text && _wcsicmp(ClassName(child).c_str(), L"Static") == 0 && !WindowText(child).empty()) text = child;
    }
    const HWND ok = GetDlgItem(box, IDOK);
    ASSERT_TRUE(text && ok) << "the box has no text or no OK button";
    EXPECT_EQ(Narrow(c.text), Narrow(WindowText(text)));
    ExpectTextDrawnIn(text, InsideBorder(text, 0), WindowText(text), CreateMessageFontForDpi(c.dpi), "the text");
    // The OK button is the default button and has the focus: its frames
    // would count as ink. Its caption fits inside them.
    const SIZE ok_extent = TextExtent(CreateMessageFontForDpi(c.dpi), L"OK");
    const SIZE ok_room = SizeOf(InsideBorder(ok, 4));
    EXPECT_TRUE(ok_extent.cx <= ok_room.cx && ok_extent.cy <= ok_room.cy)
        << "OK takes " << SizeText(ok_extent) << " in a button of " << SizeText(ok_room) << " inside its frames";
    EXPECT_TRUE(PressOk(box));
  }
  SKIP_UNLESS_MET(unmet.Unmet());
}

TEST_F(HighDpi, MoveToAnotherDpiLaysTheWindowOutAgainAndRedrawsThePreviewFromItsPixels) {
  PictureFiles pictures;
  ASSERT_NO_FATAL_FAILURE(pictures.AddBitmap(PictureFolderA(), "a.bmp", kPictureColour, 800, 600));
  ProgramScreenDpi screen(96);
  SKIP_UNLESS_MET(screen.Unmet());
  RunningPicker picker;
  const HWND form = picker.WaitForForm();
  ASSERT_NE(nullptr, form);
  const PickerWindow parts = FindPickerParts(form);
  ASSERT_TRUE(parts.Complete());
  const ExpectedPreview at96{180, 135, Uniform(kPictureColour), 0};
  ASSERT_EQ("", WaitForPreview(form, at96, LayoutAt(96).box));

  // The file now holds another picture: a preview read from it again would
  // show green.
  WriteFileBytes(InPictureFolder(L"a.bmp"), BitmapFile(800, 600, Uniform(RGB(0, 160, 0))));

  RECT place{};
  GetWindowRect(form, &place);
  const struct {
    int dpi;
    ExpectedPreview preview;
  } moves[] = {{144, {270, 202, Uniform(kPictureColour), 0}}, {96, at96}};
  for (const auto& move : moves) {
    SCOPED_TRACE("moved to " + std::to_string(move.dpi) + " DPI");
    const Layout& layout = LayoutAt(move.dpi);
    const RECT suggested{place.left, place.top, place.left + layout.outer.cx, place.top + layout.outer.cy};
    ASSERT_TRUE(SendDpiChanged(form, picker.ProcessId(), move.dpi, suggested));
    RECT now{};
    GetWindowRect(form, &now);
    EXPECT_EQ(RectText(suggested), RectText(now)) << "the window did not take the suggested rectangle";
    // Only the message came, the screen stays: the system's frame and title
    // bar keep their size at the screen's DPI.
    ExpectLayout(parts, layout, 96);
    EXPECT_EQ("", WaitForPreview(form, move.preview, layout.box));
    EXPECT_TRUE(TopLevelWindows(picker.ProcessId(), L"#32770").empty()) << "a box opened";
  }
}

}  // namespace
}  // namespace wine_test
