// The program's controls are the system's own: version 6 of the common
// controls, taken from the side-by-side store. (The keys in the list's field,
// which version 6 implements anew: list_keys_test.cpp.)
#include <windows.h>

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/picker.h"
#include "support/process_modules.h"
#include "support/registry_values.h"
#include "support/test_paths.h"
#include "support/unmet.h"
#include "support/windows_folder.h"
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
  SKIP_UNLESS_MET(version.Unmet());
  PictureFiles files;
  ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), L"a.bmp"));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), L"b.bmp"));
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
  SKIP_UNLESS_MET(version.Unmet());
  PictureFiles files;
  ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), L"a.bmp"));
  RegisteredWallPaper registered(WallPaperValue::Path(InPictureFolder(L"a.bmp")));
  RunningPicker picker;
  ASSERT_TRUE(picker.WaitForForm());

  const std::vector<std::wstring> loaded = CommonControlsModules(picker.ProcessId());
  ASSERT_EQ(1u, loaded.size()) << "comctl32.dll loaded " << loaded.size() << " times";
  const DLLVERSIONINFO dll = DllVersion(loaded.front());
  EXPECT_EQ(6u, dll.dwMajorVersion) << "DllGetVersion of " << Narrow(loaded.front()) << ": " << dll.dwMajorVersion
                                    << "." << dll.dwMinorVersion;
}

}  // namespace
}  // namespace wine_test
