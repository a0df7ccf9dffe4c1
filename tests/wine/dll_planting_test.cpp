// The program started from a folder that also holds DLLs someone put there (a
// Downloads folder, say), under the names of the DLLs that it loads: none of
// them may run. The names are those of every DLL the program loads until its
// window shows (support/dll_load_record.h), as far as Windows may look for
// them beside the program (support/process_modules.h). A planted DLL that is loaded leaves a
// mark beside itself and ends the process with its own exit code
// (planting/planted_dll.c).
//
// Wine loads its own DLLs before any file beside the program, unless
// WINEDLLOVERRIDES says "n,b" for the name, as ctest's environment for the
// group does (tests/wine/groups.cmake): there the planted names are the
// loaded ones that the overrides cover, and without overrides the group is
// skipped, since nothing planted could ever load.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "planting/planted.h"
#include "support/dll_load_record.h"
#include "support/fixtures.h"
#include "support/folders.h"
#include "support/picker.h"
#include "support/process_modules.h"
#include "support/registry_values.h"
#include "support/start_child.h"
#include "support/test_paths.h"
#include "support/unmet.h"
#include "support/windows_folder.h"
#include "window_reader/report_text.h"
#include "window_reader/this_process.h"

namespace wine_test {
namespace {

using namespace window_reader;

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

// The file names (lower case) of the DLLs that the program loads until its
// window (class TForm1) shows, those it lets go again included, as far as the
// system may look for them beside it. Found once, from the program run in its
// own folder, and kept for the other cases.
const std::vector<std::wstring>& DllsTheProgramLoads() {
  static std::vector<std::wstring> names;
  if (names.empty()) names = SearchedDllNames(DllsLoadedUntilWindow(ProgramUnderTest(), L"TForm1"));
  return names;
}

// NAMES as one line, "a.dll, b.dll", for the test's record.
std::string JoinNames(const std::vector<std::wstring>& names) {
  std::string line;
  for (const std::wstring& name : names) line += (line.empty() ? "" : ", ") + Narrow(name);
  return line;
}

// The names to plant: under Windows, every DLL the program loads. Under Wine
// only a name that the overrides make native first can be taken from the
// program's folder, so the loaded ones among those; and an override for a
// DLL the program does not load fails the test, since it would stand for a
// case that is never tried.
std::vector<std::wstring> NamesToPlant() {
  const std::vector<std::wstring>& loaded = DllsTheProgramLoads();
  if (!RunningUnderWine()) return loaded;
  std::vector<std::wstring> planted;
  for (std::wstring name : NativeFirstNames()) {
    name = LowerFileName(name.find(L'.') == std::wstring::npos ? name + L".dll" : name);
    if (std::find(loaded.begin(), loaded.end(), name) != loaded.end())
      planted.push_back(name);
    else
      ADD_FAILURE() << Narrow(name) << " is native first in WINEDLLOVERRIDES, but the program does not load it";
  }
  return planted;
}

// A folder in the temporary folder, to hold planted.dll under the planted
// names; what a case copies in besides, and every mark, is removed with it.
class PlantedFolder {
 public:
  PlantedFolder() : path_(TemporaryFolder() + L"planted DLLs " + std::to_wstring(GetCurrentProcessId())) {
    if (!CreateDirectoryW(path_.c_str(), nullptr)) {
      ADD_FAILURE() << "could not make " << Narrow(path_) << ": error " << GetLastError();
    }
  }
  ~PlantedFolder() { RemoveTree(path_); }
  PlantedFolder(const PlantedFolder&) = delete;
  PlantedFolder& operator=(const PlantedFolder&) = delete;

  const std::wstring& Path() const { return path_; }

  // Copies planted.dll into the folder under every name in NAMES.
  void Plant(const std::vector<std::wstring>& names) {
    for (const std::wstring& name : names) Copy(DirectoryOfThisProgram() + L"\\planted.dll", name);
  }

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
    if (RunningUnderWine() && NativeFirstNames().empty())
      GTEST_SKIP() << "needs Windows' DLL search order: under Wine builtin DLLs win unless WINEDLLOVERRIDES makes "
                      "them native first";
    SKIP_UNLESS_MET(version_.Unmet());
    ASSERT_NO_FATAL_FAILURE(pictures_.AddFile(PictureFolder(), L"a.bmp", 0, 90, 1));
    const std::vector<std::wstring> names = NamesToPlant();
    ASSERT_FALSE(names.empty()) << "no DLL to plant: the program loads none that the system would look for beside it";
    folder_.Plant(names);
    RecordProperty("planted", JoinNames(names));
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
      {"a copy beside the planted DLLs, started in the Windows folder", copy, WindowsFolder()},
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
