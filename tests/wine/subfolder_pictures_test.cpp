// The picture folder as the systems since 2009 lay it out: every picture in
// a subfolder ("Windows\img0.jpg", "Theme1\img1.jpg", ...), none at the top
// level. The program lists the pictures of the immediate subfolders as
// "Subfolder\name" among the others, opens on the registered default
// picture, and reads no deeper, no hidden or system folder, and no
// subfolder of the Windows folder under version 5.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/fixtures.h"
#include "support/picker.h"
#include "support/picture_files.h"
#include "support/preview_box.h"
#include "support/registry_values.h"
#include "support/unmet.h"
#include "window_reader/report_text.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

using Names = std::vector<std::wstring>;

// The default picture of Windows 10 and 11, as the system registers it.
std::wstring DefaultPicture() { return InPictureFolder(L"Windows\\img0.jpg"); }
constexpr wchar_t kDefaultEntry[] = L"Windows\\img0.jpg";
constexpr COLORREF kDefaultColour = RGB(0, 96, 192), kOtherColour = RGB(96, 96, 96);
// Twice as wide as high: fitted into the box at 180 x 90.
const ExpectedPreview kDefaultShown = {180, 90, Uniform(kDefaultColour), 16};

struct Folder {
  const wchar_t* name;
  Names pictures;
};

struct Layout {
  const char* label;
  std::vector<Folder> folders;
  Names listed;  // the entries in list order
};

const Layout kLayouts[] = {
    {"Windows 7",
     {{L"Architecture", {L"img1.jpg", L"img2.jpg"}},
      {L"Characters", {L"img7.jpg"}},
      {L"Landscapes", {L"img8.jpg"}},
      {L"Nature", {L"img13.jpg"}},
      {L"Scenes", {L"img20.jpg"}},
      {L"Windows", {L"img0.jpg"}}},
     {L"Architecture\\img1.jpg", L"Architecture\\img2.jpg", L"Characters\\img7.jpg", L"Landscapes\\img8.jpg",
      L"Nature\\img13.jpg", L"Scenes\\img20.jpg", L"Windows\\img0.jpg"}},
    {"Windows 10",
     {{L"Windows", {L"img0.jpg"}},
      {L"Theme1", {L"img1.jpg", L"img2.jpg", L"img3.jpg", L"img4.jpg"}},
      {L"Theme2", {L"img10.jpg", L"img11.jpg", L"img12.jpg", L"img13.jpg"}}},
     {L"Theme1\\img1.jpg", L"Theme1\\img2.jpg", L"Theme1\\img3.jpg", L"Theme1\\img4.jpg", L"Theme2\\img10.jpg",
      L"Theme2\\img11.jpg", L"Theme2\\img12.jpg", L"Theme2\\img13.jpg", L"Windows\\img0.jpg"}},
    {"Windows 11",
     {{L"Windows", {L"img0.jpg", L"img19.jpg"}},
      {L"ThemeA", {L"img20.jpg", L"img21.jpg"}},
      {L"ThemeB", {L"img24.jpg"}},
      {L"ThemeC", {L"img28.jpg"}},
      {L"ThemeD", {L"img32.jpg"}}},
     {L"ThemeA\\img20.jpg", L"ThemeA\\img21.jpg", L"ThemeB\\img24.jpg", L"ThemeC\\img28.jpg", L"ThemeD\\img32.jpg",
      L"Windows\\img0.jpg", L"Windows\\img19.jpg"}},
};

// Lays LAYOUT out in the picture folder: JPEG pictures, the default one in
// its own colour.
void LayOut(PictureFiles& files, const Layout& layout) {
  const Bytes other = JpegFile(16, 16, Uniform(kOtherColour));
  for (const Folder& folder : layout.folders) {
    ASSERT_NO_FATAL_FAILURE(files.AddFolder(PictureFolder(), folder.name));
    for (const std::wstring& picture : folder.pictures) {
      const std::wstring entry = std::wstring(folder.name) + L"\\" + picture;
      ASSERT_NO_FATAL_FAILURE(WriteFileBytes(
          InPictureFolder(entry), entry == kDefaultEntry ? JpegFile(320, 160, Uniform(kDefaultColour)) : other));
    }
  }
}

int IndexIn(const Names& names, const std::wstring& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

TEST(SubfolderPictures, TodaysLayoutsListEverySubfolderPictureAndOpenOnTheDefaultPicture) {
  UnmetRows unmet;
  for (const Layout& layout : kLayouts) {
    for (const wchar_t* version : {L"win7", L"win10"}) {
      const std::string row = std::string(layout.label) + " layout, the program told " + Narrow(version);
      SCOPED_TRACE(row);
      ProgramWindowsVersion reported(version);
      if (!unmet.Met(row, reported.Unmet())) continue;
      PictureFiles files;
      ASSERT_NO_FATAL_FAILURE(LayOut(files, layout));
      RegisteredWallPaper registered(WallPaperValue::Path(DefaultPicture()));

      RunningPicker picker;
      const HWND form = picker.WaitForForm();  // fails when any box opens first
      if (!form) continue;
      const PickerWindow parts = FindPickerParts(form);
      if (!parts.Complete()) continue;
      EXPECT_EQ(EntriesText(layout.listed), EntriesText(ComboEntries(parts.combo)));
      EXPECT_EQ(IndexIn(layout.listed, kDefaultEntry), ComboSelection(parts.combo));
      EXPECT_EQ("", WaitForPreview(form, kDefaultShown));
      EXPECT_TRUE(TopLevelWindows(picker.ProcessId(), L"#32770").empty()) << "a box opened";
    }
  }
  SKIP_UNLESS_MET(unmet.Unmet());
}

TEST(SubfolderPictures, TypingCompletesOverTheWholeEntryText) {
  ProgramWindowsVersion version(L"win7");
  SKIP_UNLESS_MET(version.Unmet());
  PictureFiles files;
  ASSERT_NO_FATAL_FAILURE(LayOut(files, kLayouts[1]));
  RegisteredWallPaper registered(WallPaperValue::Path(DefaultPicture()));
  RunningPicker picker;
  const auto parts = FindPickerParts(picker.WaitForForm());
  ASSERT_TRUE(parts.Complete());
  ASSERT_NO_FATAL_FAILURE(ClearComboField(parts));

  struct Step {
    const wchar_t* keys;
    const wchar_t* text;  // the edit field afterwards
    int selected;
  };
  const Step steps[] = {
      {L"W", L"Windows\\img0.jpg", 8},       {L"\b\b", L"", -1},  // the highlighted part, then the W
      {L"t", L"Theme1\\img1.jpg", 0},        {L"heme2", L"Theme2\\img10.jpg", 4},
      {L"\\img11", L"Theme2\\img11.jpg", 5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(Narrow(step.keys));
    for (const wchar_t* key = step.keys; *key; ++key) ASSERT_TRUE(SendAndWait(parts.combo_edit, WM_CHAR, *key, 1));
    EXPECT_EQ(Narrow(step.text), Narrow(WindowText(parts.combo_edit)));
    EXPECT_EQ(step.selected, ComboSelection(parts.combo));
  }
}

TEST(SubfolderPictures, OnlyTheVisibleImmediateSubfoldersAreRead) {
  ProgramWindowsVersion version(L"win7");
  SKIP_UNLESS_MET(version.Unmet());
  PictureFiles files;
  const std::wstring folder = PictureFolder();
  ASSERT_NO_FATAL_FAILURE(files.AddFile(folder, L"a.bmp"));
  ASSERT_NO_FATAL_FAILURE(files.AddFolder(folder, L"Shown"));
  for (const wchar_t* name : {L"b.jpg", L"C.BMP", L"notes.txt", L"d.jpeg"})
    ASSERT_NO_FATAL_FAILURE(files.AddFile(folder + L"\\Shown", name));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(folder + L"\\Shown", L"hidden.jpg", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(folder + L"\\Shown", L"system.bmp", FILE_ATTRIBUTE_SYSTEM));
  // Two levels down: neither the folder nor what it holds.
  ASSERT_NO_FATAL_FAILURE(files.AddFolder(folder + L"\\Shown", L"inner.jpg"));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(folder + L"\\Shown\\inner.jpg", L"e.jpg"));
  // Hidden and system folders are left out with everything in them.
  ASSERT_NO_FATAL_FAILURE(files.AddFolder(folder, L"Hidden", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(folder + L"\\Hidden", L"f.jpg"));
  ASSERT_NO_FATAL_FAILURE(files.AddFolder(folder, L"System", FILE_ATTRIBUTE_SYSTEM));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(folder + L"\\System", L"g.bmp"));
  // A folder named like a picture is no entry, but its pictures are.
  ASSERT_NO_FATAL_FAILURE(files.AddFolder(folder, L"folder.jpg"));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(folder + L"\\folder.jpg", L"h.bmp"));
  RegisteredWallPaper registered(WallPaperValue::Path(InPictureFolder(L"a.bmp")));

  RunningPicker picker;
  const HWND form = picker.WaitForForm();
  ASSERT_TRUE(form);
  const PickerWindow parts = FindPickerParts(form);
  ASSERT_TRUE(parts.Complete());
  const Names expected = {L"a.bmp", L"folder.jpg\\h.bmp", L"Shown\\b.jpg", L"Shown\\C.BMP"};
  EXPECT_EQ(EntriesText(expected), EntriesText(ComboEntries(parts.combo)));
}

TEST(SubfolderPictures, UnderVersion5TheWindowsFoldersSubfoldersAreNotRead) {
  ProgramWindowsVersion version(L"winxp");
  SKIP_UNLESS_MET(version.Unmet());
  PictureFiles files;
  const std::wstring sub = WindowsFolder() + L"\\nvt-sub";
  ASSERT_NO_FATAL_FAILURE(files.AddFile(WindowsFolder(), L"nvt-top.bmp"));
  ASSERT_NO_FATAL_FAILURE(files.AddFolder(WindowsFolder(), L"nvt-sub"));
  ASSERT_NO_FATAL_FAILURE(files.AddFile(sub, L"nvt-inner.bmp"));
  RegisteredWallPaper registered(WallPaperValue::Path(WindowsFolder() + L"\\nvt-top.bmp"));

  RunningPicker picker;
  const HWND form = picker.WaitForForm();
  ASSERT_TRUE(form);
  const PickerWindow parts = FindPickerParts(form);
  ASSERT_TRUE(parts.Complete());
  const Names listed = ComboEntries(parts.combo);
  EXPECT_GE(IndexIn(listed, L"nvt-top.bmp"), 0) << EntriesText(listed);
  for (const std::wstring& entry : listed)
    EXPECT_EQ(std::wstring::npos, entry.find(L'\\')) << "a subfolder's file is listed: " << Narrow(entry);
}

}  // namespace
}  // namespace wine_test
