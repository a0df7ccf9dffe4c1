// The program started from a folder that also holds DLLs someone put there (a
// Downloads folder, say), under the names of the DLLs that it could load at
// start: none of them may run. Windows looks for such a name (no KnownDLL)
// beside the program first; Wine loads its own DLLs first, unless
// WINEDLLOVERRIDES says "n,b" for the name, as the group's environment does
// for every process of the group (tests/wine/groups.cmake). A planted DLL
// that is loaded leaves a mark beside itself and ends the process with its
// own exit code (planting/planted_dll.c).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "planting/planted.h"
#include "support/fixtures.h"
#include "support/folders.h"
#include "support/picker.h"
#include "support/registry_values.h"
#include "support/start_child.h"
#include "support/test_paths.h"
#include "window_reader/report_text.h"
#include "window_reader/this_process.h"

namespace wine_test {
namespace {

using namespace window_reader;

// The names the planted DLL takes: DLLs that are no KnownDLL and that the
// program could load at start, as seen with WINEDEBUG=+loaddll:
//   comctl32   imported by the program while it subclassed with comctl32;
//   uxtheme    loaded by name by the system into a program with windows
//              (user32, when the first window is made);
//   rsaenh     the default cryptographic provider, which advapi32 loads when
//              the stack protector's initialiser asks for random bytes,
//              before WinMain; under Wine, its imports bcrypt and crypt32.
// The KnownDLLs themselves and their own imports are left out: Windows never
// takes those from the program's folder, and Wine, which would, shows nothing
// about Windows with them.
constexpr const wchar_t* kPlantedNames[] = {L"comctl32", L"uxtheme", L"rsaenh", L"bcrypt", L"crypt32"};

// The names that WINEDLLOVERRIDES (entries "name,name=order" separated by
// ";") gives Windows' order, native first.
std::vector<std::wstring> NativeFirstNames() {
  std::vector<std::wstring> names;
  std::wstring overrides = EnvironmentVariable(L"WINEDLLOVERRIDES") + L";";
  for (std::size_t start = 0, end; (end = overrides.find(L';', start)) != std::wstring::npos; start = end + 1) {
    const std::wstring entry = overrides.substr(start, end - start);
    const std::size_t equals = entry.find(L'=');
    if (equals == std::wstring::npos || entry.compare(equals + 1, 1, L"n") != 0) continue;
    for (std::size_t from = 0, to; from < equals; from = to + 1) {
      to = std::min(entry.find(L',', from), equals);
      names.push_back(entry.substr(from, to - from));
    }
  }
  return names;
}

// A folder in the temporary folder with planted.dll copied in under every
// planted name; what a case copies in besides, and every mark, is removed
// with it.
class PlantedFolder {
 public:
  PlantedFolder() : path_(TemporaryFolder() + L"planted DLLs " + std::to_wstring(GetCurrentProcessId())) {
    if (!CreateDirectoryW(path_.c_str(), nullptr)) {
      ADD_FAILURE() << "could not make " << Narrow(path_) << ": error " << GetLastError();
      return;
    }
    for (const wchar_t* name : kPlantedNames)
      Copy(DirectoryOfThisProgram() + L"\\planted.dll", name + std::wstring(L".dll"));
  }
  ~PlantedFolder() { RemoveTree(path_); }
  PlantedFolder(const PlantedFolder&) = delete;
  PlantedFolder& operator=(const PlantedFolder&) = delete;

  const std::wstring& Path() const { return path_; }

  // Copies SOURCE into the folder as NAME and returns the copy's path.
  std::wstring Copy(const std::wstring& source, const std::wstring& name) {
    const std::wstring copy = path_ + L"\\" + name;
    EXPECT_TRUE(CopyFileW(source.c_str(), copy.c_str(), TRUE))
        << "could not copy " << Narrow(source) << " to " << Narrow(copy) << ": error " << GetLastError();
    return copy;
  }

  // The marks that planted DLLs left since the last call, as
  // "comctl32.dll.mark, ..." (empty when none ran); they are removed, so that
  // the next start is judged on its own.
  std::string TakeMarks() {
    std::string marks;
    for (const WIN32_FIND_DATAW& found : FindEntries(path_ + L"\\*" PLANTED_MARK_SUFFIX)) {
      marks += (marks.empty() ? "" : ", ") + Narrow(found.cFileName);
      DeleteFileW((path_ + L"\\" + found.cFileName).c_str());
    }
    return marks;
  }

 private:
  std::wstring path_;
};

class DllPlanting : public ::testing::Test {
 protected:
  void SetUp() override {
    // The group's environment (tests/wine/groups.cmake) gives every planted
    // name Windows' order; without it, no planted DLL could ever load.
    const std::vector<std::wstring> native_first = NativeFirstNames();
    for (const wchar_t* name : kPlantedNames)
      ASSERT_NE(std::find(native_first.begin(), native_first.end(), name), native_first.end())
          << Narrow(name) << " is not native first in WINEDLLOVERRIDES (\""
          << Narrow(EnvironmentVariable(L"WINEDLLOVERRIDES"))
          << "\"): run the group through ctest, whose environment for it names every planted DLL";
    ASSERT_NO_FATAL_FAILURE(pictures_.AddFile(kWallpaperFolder, L"a.bmp", 0, 90, 1));
  }

  // The program starts on a folder with one picture, which is also the
  // registered desktop picture: its window opens without a box.
  ProgramWindowsVersion version_{L"win7"};
  PictureFiles pictures_;
  RegisteredWallPaper registered_{WallPaperValue::Path(InPictureFolder(L"a.bmp"))};
  PlantedFolder folder_;
};

TEST_F(DllPlanting, NoPlantedDllRunsInTheProgramWhereverItIsStartedFrom) {
  const std::wstring copy = folder_.Copy(ProgramUnderTest(), L"nuvelto.exe");
  struct Case {
    const char* label;
    std::wstring program;
    std::wstring current_directory;
  };
  const Case cases[] = {
      {"a copy beside the planted DLLs, started in their folder", copy, folder_.Path()},
      {"a copy beside the planted DLLs, started in the Windows folder", copy, kWindowsFolder},
      {"the program in its own folder, started in the planted DLLs' folder", ProgramUnderTest(), folder_.Path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunningPicker picker(c.program, {L"", c.current_directory});
    EXPECT_NE(nullptr, picker.WaitForForm()) << "the program did not start normally";
    if (!picker.Running()) {
      const auto code = picker.WaitForExit();
      EXPECT_NE(static_cast<DWORD>(PLANTED_EXIT_CODE), code.value_or(0)) << "a planted DLL ended the program";
    }
    EXPECT_EQ("", folder_.TakeMarks()) << "planted DLLs ran in the program";
  }
}

// Where the system lacks SetDefaultDllDirectories (XP, Vista, 7 without its
// update), the system DLLs that it would load by name are loaded from the
// system folder by full path first: with that alone, the cryptographic
// provider and a window bring no planted DLL in.
TEST_F(DllPlanting, WithoutDefaultDllDirectoriesTheDllsLoadedByFullPathKeepPlantedOnesOut) {
  const std::wstring probe = folder_.Copy(DirectoryOfThisProgram() + L"\\dll_search_probe.exe", L"probe.exe");
  EXPECT_EQ(0, RunAndWait(probe, {L"preload", folder_.Path()}));
  EXPECT_EQ("", folder_.TakeMarks()) << "planted DLLs ran in the probe";
}

// The same probe with the DLL search left as the system has it: the planted
// DLLs run, so the cases above would see one that the program let in.
TEST_F(DllPlanting, APlantedDllRunsWhereTheSearchIsLeftAlone) {
  const std::wstring probe = folder_.Copy(DirectoryOfThisProgram() + L"\\dll_search_probe.exe", L"probe.exe");
  EXPECT_EQ(PLANTED_EXIT_CODE, RunAndWait(probe, {L"none", folder_.Path()}));
  EXPECT_NE("", folder_.TakeMarks()) << "no planted DLL left its mark";
}

}  // namespace
}  // namespace wine_test
