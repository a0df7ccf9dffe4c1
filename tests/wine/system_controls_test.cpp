// The program's controls are the system's own: version 6 of the common
// controls, taken from the side-by-side store. Under version 6 the combo box
// is another implementation than user32's, so the keys in its field are
// pressed here for real, through the system's input queue, as a user would.
#include <windows.h>

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <algorithm>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "support/desktop_picture.h"
#include "support/fixtures.h"
#include "support/picker.h"
#include "support/preview_box.h"
#include "support/process_modules.h"
#include "support/registry_values.h"
#include "support/test_paths.h"
#include "window_reader/input.h"
#include "window_reader/message_box.h"
#include "window_reader/owners.h"
#include "window_reader/report_text.h"
#include "window_reader/waiting.h"
#include "window_reader/window_info.h"

namespace wine_test {

using namespace window_reader;

namespace {

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// The name under which the class of WINDOW was registered. A class that the
// manifest redirects to an assembly carries the assembly's version in front
// of the name the program asked for ("6.0.2600.2982!Button"), which
// GetClassName leaves out. Class names share their atoms with the clipboard
// formats, whose names any process can read.
std::wstring RegisteredClassName(HWND window) {
  const auto atom = static_cast<UINT>(GetClassLongW(window, GCW_ATOM));
  wchar_t name[256] = L"";
  const int length = GetClipboardFormatNameW(atom, name, 256);
  return std::wstring(name, length > 0 ? length : 0);
}

// The version that DllGetVersion of the DLL at PATH gives, loaded here;
// 0.0 when it cannot be loaded or has no DllGetVersion.
DLLVERSIONINFO DllVersion(const std::wstring& path) {
  DLLVERSIONINFO version{};
  version.cbSize = sizeof version;
  const UniqueModule loaded(LoadLibraryExW(path.c_str(), nullptr, 0));
  const auto get_version =
      loaded
          ? reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(GetProcAddress(loaded.Get(), "DllGetVersion")))
          : nullptr;
  if (!get_version || FAILED(get_version(&version))) version.dwMajorVersion = version.dwMinorVersion = 0;
  return version;
}

// The full paths of the modules named comctl32.dll in process PROCESS_ID.
std::vector<std::wstring> CommonControlsModules(DWORD process_id) {
  std::vector<std::wstring> found;
  for (const std::wstring& path : LoadedModules(process_id))
    if (LowerFileName(path) == L"comctl32.dll") found.push_back(path);
  return found;
}

// Checks that WINDOW's class is the one that the manifest redirects to the
// common controls of version 6: registered under the assembly's versioned
// name. (Windows' comctl32 registers its classes with its own instance, but
// Wine's registers them with none, so the class's module reads as the
// program there; the name is what ties the class to the assembly.)
void ExpectVersion6Class(HWND window, const char* what, const wchar_t* base_name) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(window) << "not found";
  const std::wstring name = RegisteredClassName(window);
  EXPECT_EQ(0u, name.rfind(L"6.", 0)) << "registered as \"" << Narrow(name) << "\"";
  const std::size_t bang = name.find(L'!');
  EXPECT_TRUE(bang != std::wstring::npos && Lower(name.substr(bang + 1)) == Lower(base_name))
      << "registered as \"" << Narrow(name) << "\"";
}

TEST(SystemControls, ButtonsListAndMessageDialogAreCommonControls6FromTheSideBySideStore) {
  ProgramWindowsVersion version(L"win7");
  PictureFiles files;
  ASSERT_NO_FATAL_FAILURE(files.AddFile(kWallpaperFolder, L"a.bmp"));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(kWallpaperFolder, L"b.bmp"));
  // A registered picture that no entry bears: the message dialog opens
  // before the window.
  RegisteredWallPaper registered(WallPaperValue::Path(L"C:\\elsewhere\\other.bmp"));
  RunningPicker picker;
  const HWND dialog = picker.WaitForBox();
  ASSERT_TRUE(dialog);
  const HWND ok = FindWindowExW(dialog, nullptr, L"Button", nullptr);
  ExpectVersion6Class(ok, "the message dialog's OK button", L"Button");
  ASSERT_TRUE(PressOk(dialog));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); })) << "the message dialog did not close";

  const HWND form = picker.WaitForForm();
  ASSERT_TRUE(form);
  const PickerWindow parts = FindPickerParts(form);
  ASSERT_TRUE(parts.Complete());
  ExpectVersion6Class(parts.button1, "Button1", L"Button");
  ExpectVersion6Class(parts.button2, "Button2", L"Button");
  ExpectVersion6Class(parts.button3, "Button3", L"Button");
  ExpectVersion6Class(parts.combo, "ComboBox1", L"ComboBox");
  ExpectVersion6Class(parts.combo_edit, "ComboBox1's edit field", L"Edit");
  const auto lists = TopLevelWindows(picker.ProcessId(), L"ComboLBox");
  ASSERT_EQ(1u, lists.size()) << "the drop-down list of ComboBox1";
  ExpectVersion6Class(lists.front(), "ComboBox1's drop-down list", L"ComboLBox");

  // The one comctl32.dll in the process, the one those classes came from,
  // is version 6 from the side-by-side store, in the folder of the assembly
  // that the manifest names; the system folder's (version 5) and any other
  // are not loaded.
  const std::vector<std::wstring> loaded = CommonControlsModules(picker.ProcessId());
  ASSERT_EQ(1u, loaded.size()) << "comctl32.dll loaded " << loaded.size() << " times";
  const std::wstring path = Lower(loaded.front());
  EXPECT_NE(std::wstring::npos, path.find(L"\\winsxs\\")) << Narrow(loaded.front());
  EXPECT_NE(std::wstring::npos, path.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6."))
      << Narrow(loaded.front());
}

// Windows' version 6 says so in DllGetVersion: the very file that the running
// program has loaded, loaded here too. (Wine's comctl32 is one DLL behind
// both versions and says 5.81 for either; the test above tells them apart by
// the assembly's folder.)
TEST(SystemControls, CommonControlsThatTheProgramLoadedReportVersion6) {
  if (RunningUnderWine()) GTEST_SKIP() << "Wine's Common Controls 6 reports version 5.81";
  ProgramWindowsVersion version(L"win7");
  PictureFiles files;
  ASSERT_NO_FATAL_FAILURE(files.AddFile(kWallpaperFolder, L"a.bmp"));
  RegisteredWallPaper registered(WallPaperValue::Path(InPictureFolder(L"a.bmp")));
  RunningPicker picker;
  ASSERT_TRUE(picker.WaitForForm());

  const std::vector<std::wstring> loaded = CommonControlsModules(picker.ProcessId());
  ASSERT_EQ(1u, loaded.size()) << "comctl32.dll loaded " << loaded.size() << " times";
  const DLLVERSIONINFO dll = DllVersion(loaded.front());
  EXPECT_EQ(6u, dll.dwMajorVersion) << "DllGetVersion of " << Narrow(loaded.front()) << ": " << dll.dwMajorVersion
                                    << "." << dll.dwMinorVersion;
}

// Four pictures, one colour each, so that the box shows which entry is
// selected.
class ListKeys : public ::testing::Test {
 protected:
  static constexpr COLORREF kColours[] = {kRed, kGreen, kBlue, kYellow};

  void SetUp() override {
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
    EXPECT_EQ(Narrow(step.text), Narrow(WindowText(parts_.combo_edit)));
    EXPECT_EQ(step.selected, ComboSelection(parts_.combo));
    EXPECT_EQ("", WaitForPreview(form_, Shows(step.shown)));
  }
}

}  // namespace
}  // namespace wine_test
