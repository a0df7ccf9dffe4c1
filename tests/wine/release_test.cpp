// The release archive as a user gets it: unpacked into the prefix by the
// group's runner (scripts/lib/wine/wine-group.sh, NUVELTO_WINE_UNPACK), which names
// the folder it unpacked into in NUVELTO_UNPACKED_FOLDER, and the program of
// this configuration's architecture started from there, with its own folder
// as the current folder, as Explorer starts a program on a double-click.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/fixtures.h"
#include "support/folders.h"
#include "support/picker.h"
#include "support/registry_values.h"
#include "support/test_paths.h"
#include "support/unmet.h"
#include "window_reader/report_text.h"
#include "window_reader/this_process.h"
#include "window_reader/window_info.h"

namespace wine_test {
namespace {

using window_reader::EnvironmentVariable;
using window_reader::Narrow;
using window_reader::WindowText;

// The archive's folder of the program that this test program's architecture
// tests: x64 for the x64 program, x86 for the x86 one (on a 32-bit Windows
// and through WoW64 alike).
constexpr const wchar_t* kArchitectureFolder = sizeof(void*) == 8 ? L"x64" : L"x86";

// The names in FOLDER, "." and ".." left out.
std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const WIN32_FIND_DATAW& found : FindEntries(folder + L"\\*")) names.push_back(found.cFileName);
  return names;
}

class Release : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_UNLESS_MET(version_.Unmet());
    const std::wstring unpacked = EnvironmentVariable(L"NUVELTO_UNPACKED_FOLDER");
    ASSERT_FALSE(unpacked.empty()) << "NUVELTO_UNPACKED_FOLDER is not set: run the group through ctest, whose "
                                      "runner unpacks the release archive into the prefix";
    // Unpacking spills nothing: one folder, nuvelto-<version>.
    const std::vector<std::wstring> entries = FolderEntries(unpacked);
    ASSERT_EQ(1u, entries.size()) << "the archive unpacked into " << entries.size() << " entries, not one folder";
    ASSERT_EQ(0u, entries[0].rfind(L"nuvelto-", 0)) << "the archive's folder is " << Narrow(entries[0]);
    folder_ = unpacked + L"\\" + entries[0] + L"\\" + kArchitectureFolder;
    program_ = folder_ + L"\\nuvelto.exe";
    ASSERT_NO_FATAL_FAILURE(pictures_.AddFile(PictureFolder(), L"a.bmp", 0, 90, 1));
  }

  // One picture, which is also the registered desktop picture: the window
  // opens without a box.
  ProgramWindowsVersion version_{L"win7"};
  PictureFiles pictures_;
  RegisteredWallPaper registered_{WallPaperValue::Path(InPictureFolder(L"a.bmp"))};
  std::wstring folder_;
  std::wstring program_;
};

TEST_F(Release, TheUnpackedProgramIsTheTestedOneAndRunsFromItsFolder) {
  EXPECT_TRUE(ReadFileBytes(ProgramUnderTest()) == ReadFileBytes(program_))
      << Narrow(program_) << " is not the program that the other groups test";

  RunningPicker picker(program_, {L"", folder_});
  const HWND form = picker.WaitForForm();
  ASSERT_NE(nullptr, form) << "the unpacked program did not open its window";
  const PickerWindow parts = FindPickerParts(form);
  ASSERT_TRUE(parts.Complete());
  EXPECT_EQ(L"一時変更", WindowText(parts.button1));
  EXPECT_EQ(L"恒久変更", WindowText(parts.button2));
  EXPECT_EQ(L"戻る", WindowText(parts.button3));
  EXPECT_EQ(std::vector<std::wstring>{L"a.bmp"}, ComboEntries(parts.combo));

  ASSERT_TRUE(PostMessageW(parts.button3, BM_CLICK, 0, 0));
  const auto code = picker.WaitForExit();
  ASSERT_TRUE(code.has_value()) << "the program is still running after 戻る";
  EXPECT_EQ(0u, *code);
}

}  // namespace
}  // namespace wine_test
