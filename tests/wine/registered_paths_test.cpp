// Registered desktop picture paths of every shape, against real folders:
// the file's name picks the entry wherever the file lies; a name that no
// entry bears, a folder or a wildcard gives the first entry and the message;
// a file or folder that is gone gives the error box, after which the list
// opens on its first entry.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/picker.h"
#include "support/registry_values.h"
#include "support/start_cases.h"
#include "support/start_outcome.h"

namespace wine_test {
namespace {

class RegisteredPaths : public StartFixture {};

using Case = StartCase;

// The first drive letter from Q: on that names no drive here (Q: under Wine,
// whose prefix has C: and Z:).
std::string MissingDrive() {
  const DWORD drives = GetLogicalDrives();
  char letter = 'Q';
  while (letter < 'Z' && (drives & (1u << (letter - 'A')))) ++letter;
  return std::string(1, letter) + ":";
}

TEST_F(RegisteredPaths, AnExistingFileSelectsTheEntryOfItsNameAndThePictureFolderFileIsPreviewed) {
  const Case cases[] = {
      {"in the picture folder", PictureFolderA() + "\\tide.bmp", StartOutcome::Matched(L"tide.bmp", kTide)},
      // C:\pics\tide.bmp looks different: the preview shows the listed one.
      {"in another folder", "C:\\pics\\tide.bmp", StartOutcome::Matched(L"tide.bmp", kTide)},
      {"other ASCII letter case than the entry", "C:\\PICS\\SEA.BMP", StartOutcome::Matched(L"Sea.bmp", kSea)},
      {"in square brackets", "[C:\\pics\\sea.bmp]", StartOutcome::Matched(L"Sea.bmp", kSea)},
      {"without a drive: on the current directory's drive", "\\pics\\tide.bmp",
       StartOutcome::Matched(L"tide.bmp", kTide)},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(RegisteredPaths, PathsThatNameNoEntryGiveTheFirstEntryAndTheMessage) {
  const auto first = StartOutcome::FirstEntryAndMessage(L"alpha.bmp", kAlpha);
  const Case cases[] = {
      {"an existing file that is no entry", "C:\\pics\\other.bmp", first},
      {"a folder", "C:\\pics", first},
      {"a folder with a final backslash", "C:\\pics\\", first},
      // Split, C:q would fail: the current folder of drive C: has no file q.
      {"3 bytes, not split", "C:q", first},
      {"3 bytes, a drive's root", "C:\\", first},
      // No file can bear these names, so nothing is looked for on disk.
      {"a * in the file part", "C:\\pics\\*.bmp", first},
      {"a ? in the file part", "C:\\pics\\se?.bmp", first},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(RegisteredPaths, AMissingFileOrFolderGivesTheErrorBoxThenTheFirstEntry) {
  const auto not_found = ErrorThenFirstEntry(L"ファイルが見つかりません.");
  const auto bad_path = ErrorThenFirstEntry(L"ファイル名の指定が間違っています.");
  const Case cases[] = {
      {"file deleted, its folder present", "C:\\pics\\gone.bmp", not_found},
      {"4 bytes, split: no file or folder q in the root", "C:\\q", not_found},
      {"the file's folder deleted", "C:\\pics\\gone\\sea.bmp", not_found},
      {"the folder above deleted too", "C:\\gone\\deeper\\sea.bmp", bad_path},
      {"without a drive, folder deleted", "\\gone\\sea.bmp", not_found},
      // The system reports the missing drive as a folder on the way.
      {"a drive that does not exist", MissingDrive() + "\\pics\\sea.bmp", bad_path},
      {"in square brackets, file deleted", "[C:\\pics\\gone.bmp]", not_found},
      {"a character that no name may hold", "C:\\pics\\se<a.bmp", ErrorThenFirstEntry(L"I/O エラー (123)")},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(RegisteredPaths, NamesEqualUnderTheLetterFoldingMatchAndTheLastOneWins) {
  // In code page 932, ア is 0x83 0x41 and ヂ 0x83 0x61: their second bytes
  // differ only as 'A' and 'a' do, so the byte-wise folding takes them for
  // the same name.
  const std::string a = "\x83\x41.bmp", di = "\x83\x61.bmp";
  constexpr COLORREF kA = RGB(96, 0, 192), kDi = RGB(255, 128, 0);
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), a, kA));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), di, kDi));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap("C:\\pics", a, kElsewhere));

  // The sorted list puts ア before ヂ, so the later match is ヂ.
  {
    RegisteredWallPaper registered(WallPaperValue::Text(REG_SZ, PictureFolderA() + "\\alpha.bmp"));
    RunningPicker picker(L"R");
    const HWND form = picker.WaitForForm();
    ASSERT_NE(nullptr, form);
    const auto entries = ComboEntries(FindPickerParts(form).combo);
    ASSERT_EQ(5u, entries.size());
    ASSERT_EQ(L"ア.bmp", entries[3]);
    ASSERT_EQ(L"ヂ.bmp", entries[4]);
  }
  const Case cases[] = {
      {"ア registered, in the picture folder", PictureFolderA() + "\\" + a, StartOutcome::Matched(L"ヂ.bmp", kDi)},
      {"ア registered, in another folder", "C:\\pics\\" + a, StartOutcome::Matched(L"ヂ.bmp", kDi)},
      {"ヂ registered", PictureFolderA() + "\\" + di, StartOutcome::Matched(L"ヂ.bmp", kDi)},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(RegisteredPaths, SubfolderEntriesMatchTheRegisteredPathsFolderAndFileName) {
  // The picture folder as today's systems lay it out, beside the fixture's
  // own pictures; C:\pics holds files of the same names in other folders.
  constexpr COLORREF kTopImg0 = RGB(255, 255, 0), kWindowsImg0 = RGB(0, 128, 128), kTheme2 = RGB(128, 0, 0);
  ASSERT_NO_FATAL_FAILURE(folders_.AddFolder(PictureFolder(), L"Windows"));
  ASSERT_NO_FATAL_FAILURE(folders_.AddFolder(PictureFolder(), L"Theme2"));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), "img0.bmp", kTopImg0));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA() + "\\Windows", "img0.bmp", kWindowsImg0));
  ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA() + "\\Theme2", "img11.bmp", kTheme2));
  for (const wchar_t* name : {L"Theme2", L"Elsewhere"}) ASSERT_NO_FATAL_FAILURE(folders_.AddFolder(L"C:\\pics", name));
  for (const char* folder : {"C:\\pics\\Theme2", "C:\\pics\\Elsewhere", "C:"})
    ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(folder, "img11.bmp", kElsewhere));

  const auto first = StartOutcome::FirstEntryAndMessage(L"alpha.bmp", kAlpha);
  const Case cases[] = {
      // img0.bmp and Windows\img0.bmp both match; the later in list order wins.
      {"the default picture's place", PictureFolderA() + "\\Windows\\img0.bmp",
       StartOutcome::Matched(L"Windows\\img0.bmp", kWindowsImg0)},
      {"the same folder name elsewhere, in other letter case", "C:\\PICS\\THEME2\\IMG11.BMP",
       StartOutcome::Matched(L"Theme2\\img11.bmp", kTheme2)},
      {"the same file name under another folder name", "C:\\pics\\Elsewhere\\img11.bmp", first},
      {"a file in a root folder has no folder name", "C:\\img11.bmp", first},
  };
  RunCases(std::begin(cases), std::end(cases));

  // Both img0 entries are listed, the top-level one first.
  RegisteredWallPaper registered(WallPaperValue::Text(REG_SZ, PictureFolderA() + "\\img0.bmp"));
  ExpectStartOutcome(
      {StartOutcome::Box::kNone,
       {},
       L"img0.bmp",
       kTopImg0,
       {L"alpha.bmp", L"img0.bmp", L"Sea.bmp", L"Theme2\\img11.bmp", L"tide.bmp", L"Windows\\img0.bmp"}});
}

TEST_F(RegisteredPaths, PathsLongerThanMaxPathGiveTheErrorBoxThenTheFirstEntry) {
  // 400 bytes and more: the system refuses the names, which the program
  // reports with the system's error code, then goes on.
  const std::string long_name(400, 'a');
  const Case cases[] = {
      {"a long file name in an existing folder", "C:\\pics\\" + long_name + ".bmp",
       ErrorThenFirstEntry(L"I/O エラー (206)")},
      {"a long folder name", "C:\\pics\\" + long_name + "\\sea.bmp", ErrorThenFirstEntry(L"I/O エラー (206)")},
  };
  RunCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace wine_test
