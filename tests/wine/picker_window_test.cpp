// The picker window as the system sees it once the program has started:
// geometry, frame and styles, titles, the background colour that the first
// command-line argument picks (read back from the screen), keyboard focus and
// tab order, and the ways the program ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/fixtures.h"
#include "support/picker.h"
#include "support/registry_values.h"
#include "support/unmet.h"
#include "window_reader/input.h"
#include "window_reader/report_text.h"
#include "window_reader/screen.h"
#include "window_reader/waiting.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

// Every case here starts the program on a picture folder with one picture,
// which is also the registered desktop picture, so that it is chosen at
// start without a message. The picture is a wide strip: its preview covers
// only the top of the preview box, and the background shows below it.
class PickerForm : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_UNLESS_MET(version_.Unmet());
    ASSERT_NO_FATAL_FAILURE(pictures_.AddFile(PictureFolder(), L"a.bmp", 0, 90, 1));
  }
  // Starts the program without arguments and finds its window's parts.
  void Start() {
    picker_.emplace();
    const HWND form = picker_->WaitForForm();
    ASSERT_NE(nullptr, form);
    parts_ = FindPickerParts(form);
    ASSERT_TRUE(parts_.Complete());
  }

  ProgramWindowsVersion version_{L"win7"};
  PictureFiles pictures_;
  RegisteredWallPaper registered_{WallPaperValue::Path(InPictureFolder(L"a.bmp"))};
  std::optional<RunningPicker> picker_;
  PickerWindow parts_;
};

TEST_F(PickerForm, OuterSizeAndEveryControlStandWhereTheLayoutPutsThem) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const HWND form = parts_.form;
  const PickerWindow& parts = parts_;

  const SIZE outer = OuterSize(form);
  EXPECT_EQ(208, outer.cx);
  EXPECT_EQ(246, outer.cy);

  struct Place {
    const char* label;
    HWND control;
    RECT expected;  // left, top, right, bottom in the form's client area
  };
  const Place places[] = {
      {"Button1", parts.button1, {8, 8, 8 + 57, 8 + 17}},
      {"Button2", parts.button2, {72, 8, 72 + 57, 8 + 17}},
      {"Button3", parts.button3, {136, 8, 136 + 57, 8 + 17}},
      {"file list", parts.file_list, {152, 54, 152 + 57, 54 + 27}},
  };
  for (const Place& place : places)
    EXPECT_EQ(RectText(place.expected), RectText(RectIn(place.control, form))) << place.label;

  // The combo box's height is its closed height, which the control derives
  // from its font; its place and width are the layout's.
  const RECT combo = RectIn(parts.combo, form);
  EXPECT_EQ(12, combo.left);
  EXPECT_EQ(30, combo.top);
  EXPECT_EQ(180, combo.right - combo.left);

  EXPECT_TRUE(IsWindowVisible(parts.combo));
  EXPECT_TRUE(IsWindowVisible(parts.button1) && IsWindowVisible(parts.button2) && IsWindowVisible(parts.button3));
  EXPECT_FALSE(IsWindowVisible(parts.file_list)) << "the file list is never shown";
}

TEST_F(PickerForm, IsATopmostDialogFrameWithoutSystemMenuOrSizingBorder) {
  RunningPicker picker;
  const HWND form = picker.WaitForForm();
  ASSERT_NE(nullptr, form);

  EXPECT_EQ(L"nuvelto   V1.2 2008.4", WindowText(form));
  const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
  const LONG_PTR exstyle = GetWindowLongPtrW(form, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_EQ(WS_CAPTION, style & WS_CAPTION) << "title bar";
  EXPECT_FALSE(style & WS_SYSMENU) << "no system menu, so no close box";
  EXPECT_FALSE(style & WS_THICKFRAME) << "no sizing border";
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_TRUE(exstyle & WS_EX_DLGMODALFRAME) << "dialog frame";
  EXPECT_TRUE(exstyle & WS_EX_TOPMOST);

  // The application window carries the title and the taskbar entry: an
  // unowned top-level window of the program that owns the form.
  const HWND application = GetWindow(form, GW_OWNER);
  ASSERT_NE(nullptr, application) << "the form has no owner";
  EXPECT_EQ(L"TApplication", ClassName(application));
  EXPECT_EQ(L"nuvelto", WindowText(application));
  EXPECT_EQ(nullptr, GetWindow(application, GW_OWNER));
  DWORD process = 0;
  GetWindowThreadProcessId(application, &process);
  EXPECT_EQ(picker.ProcessId(), process);
  EXPECT_FALSE(GetWindowLongPtrW(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) << "would hide the taskbar entry";
}

TEST_F(PickerForm, BackgroundColourComesFromTheFirstArgument) {
  struct Case {
    const char* label;
    const wchar_t* arguments;
    COLORREF expected;
  };
  const Case cases[] = {
      {"no argument", L"", kSkyBlue},
      {"R", L"R", RGB(255, 0, 0)},
      {"r", L"r", RGB(255, 0, 0)},
      {"N", L"N", RGB(0, 0, 128)},
      {"g", L"g", RGB(0, 128, 0)},
      {"m", L"m", RGB(192, 220, 192)},
      {"C", L"C", RGB(255, 251, 240)},
      {"S", L"S", kSkyBlue},
      {"two letters", L"rr", kSkyBlue},
      {"a colour name", L"red", kSkyBlue},
      {"letter not in the table", L"x", kSkyBlue},
      {"quoted R", L"\"R\"", RGB(255, 0, 0)},
      {"R and a blank inside quotes", L"\"R \"", kSkyBlue},
      {"empty quotes before R", L"\"\" R", RGB(255, 0, 0)},
      {"R only as second argument", L"x R", kSkyBlue},
      {"full-width R", L"Ｒ", kSkyBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunningPicker picker(c.arguments);
    const HWND form = picker.WaitForForm();
    if (!form) continue;
    // In the preview box below the preview strip, near the bottom, and at
    // the left edge.
    const SIZE client = ClientSize(form);
    const POINT samples[] = {{100, 120}, {100, client.cy - 3}, {3, client.cy / 2}};
    // Once one pixel shows, the window has reached the screen.
    bool waited = false;
    for (const POINT& at : samples) {
      const COLORREF shown = waited ? ScreenPixel(form, at.x, at.y) : WaitForScreenPixel(form, at.x, at.y, c.expected);
      waited = true;
      EXPECT_EQ(Hex(c.expected), Hex(shown)) << "client pixel (" << at.x << "," << at.y << ")";
    }
  }
}

TEST_F(PickerForm, FocusStartsOnButton1AndTabCyclesThroughTheButtons) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const HWND form = parts_.form;
  const PickerWindow& parts = parts_;

  HWND focus = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (focus = FocusOfThreadOf(form)) != nullptr; }))
      << "no window of the program has the keyboard focus";
  ASSERT_EQ(parts.button1, focus) << "focus is on " << Narrow(ClassName(focus)) << " \"" << Narrow(WindowText(focus))
                                  << "\"";

  auto name = [&](HWND window) -> std::string {
    if (window == parts.button1) return "Button1";
    if (window == parts.button2) return "Button2";
    if (window == parts.button3) return "Button3";
    return Narrow(ClassName(window)) + " \"" + Narrow(WindowText(window)) + "\"";
  };
  struct Step {
    bool shift;
    HWND expected;
  };
  // Forward round the three buttons and beyond the last, then back past the first.
  const Step steps[] = {{false, parts.button2}, {false, parts.button3}, {false, parts.button1},
                        {true, parts.button3},  {true, parts.button2},  {true, parts.button1}};
  for (const Step& step : steps) {
    const HWND before = FocusOfThreadOf(form);
    PressKey(VK_TAB, step.shift);
    HWND after = before;
    WaitUntil([&] { return (after = FocusOfThreadOf(form)) != before; });
    ASSERT_EQ(name(step.expected), name(after)) << (step.shift ? "Shift+Tab" : "Tab") << " from " << name(before);
  }
}

TEST_F(PickerForm, Button3AndCloseRequestsEndTheProgramWithExitCodeZero) {
  enum class How { kButton3, kCloseForm, kCloseApplication };
  const struct {
    const char* label;
    How how;
  } cases[] = {
      {"Button3 pressed", How::kButton3},
      {"WM_CLOSE to the form", How::kCloseForm},
      {"WM_CLOSE to the application window", How::kCloseApplication},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RunningPicker picker;
    const HWND form = picker.WaitForForm();
    if (!form) continue;
    const auto parts = FindPickerParts(form);
    const HWND target = c.how == How::kButton3 ? parts.button3 : c.how == How::kCloseForm ? form : parts.application;
    const UINT message = c.how == How::kButton3 ? BM_CLICK : WM_CLOSE;
    ASSERT_TRUE(PostMessageW(target, message, 0, 0));
    const auto code = picker.WaitForExit();
    ASSERT_TRUE(code.has_value()) << "the program is still running";
    EXPECT_EQ(0u, *code);
  }
}

}  // namespace
}  // namespace wine_test
