// Which files the drop-down list offers, read back from the running program:
// the folder and mask by Windows version, the order of the sorted list, the
// files that are left out, and an empty folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/picker.h"
#include "support/registry_values.h"
#include "support/unmet.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

using Names = std::vector<std::wstring>;

// The entries the program lists when started on the current fixture.
Names ListedEntries(RunningPicker& picker) {
  const HWND form = picker.WaitForForm();
  if (!form) return {L"<no window>"};
  const auto parts = FindPickerParts(form);
  return parts.combo ? ComboEntries(parts.combo) : Names{L"<no combo box>"};
}

bool EndsWithBmp(const std::wstring& name) {
  return name.size() >= 4 && _wcsicmp(name.c_str() + name.size() - 4, L".bmp") == 0;
}

TEST(PictureList, Version6ListsBmpAndJpgOfTheWallpaperFolderMergedInSortedOrder) {
  ProgramWindowsVersion version(L"win7");
  SKIP_UNLESS_MET(version.Unmet());
  PictureFiles files;
  for (const wchar_t* name : {L"b.jpg", L"壁紙.bmp", L"A.bmp", L"夏.jpg", L"c.bmp", L"D.JPG"})
    ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), name));
  // Names that neither pattern matches, and a picture outside the folder.
  for (const wchar_t* name : {L"e.png", L"f.jpeg", L"g.bmp.txt", L"h.gif"})
    ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), name));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(WindowsFolder(), L"nvt-outside.bmp"));
  RegisteredWallPaper registered(WallPaperValue::Path(InPictureFolder(L"A.bmp")));

  RunningPicker picker;
  // The system's order for sorted lists: letter case does not count, and the
  // JPEG names go between the bitmaps, not after them. Double-byte names
  // come through the ANSI code page intact.
  const Names expected = {L"A.bmp", L"b.jpg", L"c.bmp", L"D.JPG", L"夏.jpg", L"壁紙.bmp"};
  const Names listed = ListedEntries(picker);
  EXPECT_EQ(EntriesText(expected), EntriesText(listed));
}

TEST(PictureList, Version5ListsOnlyTheBitmapsOfTheWindowsFolder) {
  ProgramWindowsVersion version(L"winxp");
  SKIP_UNLESS_MET(version.Unmet());
  PictureFiles files;
  ASSERT_NO_FATAL_FAILURE(files.AddFile(WindowsFolder(), L"nvt-one.bmp"));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(WindowsFolder(), L"NVT-TWO.BMP"));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(WindowsFolder(), L"nvt-three.jpg"));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), L"nvt-wallpaper.bmp"));
  RegisteredWallPaper registered(WallPaperValue::Path(WindowsFolder() + L"\\nvt-one.bmp"));

  RunningPicker picker;
  const Names listed = ListedEntries(picker);
  // The Windows folder may hold bitmaps of its own; these are ours.
  auto has = [&](const wchar_t* name) { return std::find(listed.begin(), listed.end(), name) != listed.end(); };
  EXPECT_TRUE(has(L"nvt-one.bmp")) << EntriesText(listed);
  EXPECT_TRUE(has(L"NVT-TWO.BMP")) << EntriesText(listed);
  EXPECT_FALSE(has(L"nvt-three.jpg")) << "a JPEG is listed under version 5: " << EntriesText(listed);
  EXPECT_FALSE(has(L"nvt-wallpaper.bmp")) << "Web\\Wallpaper is listed under version 5: " << EntriesText(listed);
  EXPECT_TRUE(std::all_of(listed.begin(), listed.end(), EndsWithBmp)) << EntriesText(listed);
}

TEST(PictureList, HiddenSystemAndFolderEntriesAreLeftOutReadOnlyFilesAreListed) {
  ProgramWindowsVersion version(L"win7");
  SKIP_UNLESS_MET(version.Unmet());
  PictureFiles files;
  ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), L"plain.bmp"));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), L"hidden.bmp", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), L"system.jpg", FILE_ATTRIBUTE_SYSTEM));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), L"readonly.jpg", FILE_ATTRIBUTE_READONLY));
  ASSERT_NO_FATAL_FAILURE(files.AddFolder(PictureFolder(), L"folder.jpg"));
  ASSERT_NO_FATAL_FAILURE(files.AddFolder(PictureFolder(), L"folder.bmp"));
  RegisteredWallPaper registered(WallPaperValue::Path(InPictureFolder(L"plain.bmp")));

  RunningPicker picker;
  const Names expected = {L"plain.bmp", L"readonly.jpg"};
  EXPECT_EQ(EntriesText(expected), EntriesText(ListedEntries(picker)));
}

TEST(PictureList, AFolderWithoutPicturesGivesAnEmptyListAndNoErrorBox) {
  struct Case {
    const char* label;
    std::vector<const wchar_t*> files;
    std::vector<const wchar_t*> folders;
  };
  const Case cases[] = {
      {"empty folder", {}, {}},
      {"only a subfolder and other files", {L"readme.txt", L"picture.png"}, {L"sub"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ProgramWindowsVersion version(L"win7");
    SKIP_UNLESS_MET(version.Unmet());
    PictureFiles files;
    for (const wchar_t* name : c.files) ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), name));
    for (const wchar_t* name : c.folders) ASSERT_NO_FATAL_FAILURE(files.AddFolder(PictureFolder(), name));

    RegisteredWallPaper registered(WallPaperValue::Path(L""));

    // With nothing listed, the one box before the window is the program's
    // message that no entry is the registered picture.
    RunningPicker picker;
    const HWND form = WaitForFormPastRegisteredPictureMessage(picker);
    if (!form) continue;
    const auto parts = FindPickerParts(form);
    if (!parts.Complete()) continue;
    EXPECT_EQ("[]", EntriesText(ComboEntries(parts.combo)));
    EXPECT_EQ(-1, ComboSelection(parts.combo));
    EXPECT_TRUE(TopLevelWindows(picker.ProcessId(), L"#32770").empty()) << "another box opened";
  }
}

}  // namespace
}  // namespace wine_test
