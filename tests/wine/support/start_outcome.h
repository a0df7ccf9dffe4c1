// How the program starts on a registered desktop picture, as the user sees
// it: the box that opens before the window (the message that the picture
// cannot be determined, or an error), then the window with its list, its
// selected entry and the picture in its preview box. Checked on the real
// windows and the screen, plus the program's current directory.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/unmet.h"

namespace wine_test {

inline constexpr COLORREF kRedBackground = RGB(255, 0, 0);  // colour letter R, which every start passes

struct StartOutcome {
  enum class Box {
    kNone,     // the window opens without a box before it
    kMessage,  // "登録壁紙情報が得られません。=" in the message dialog
    kError,    // ERROR_TEXT in the error box
  };
  Box box = Box::kNone;
  std::wstring error_text;  // as the box shows it, with any full stop it adds
  // The selected entry; empty when none is (nothing listed).
  std::wstring selected;
  // The colour in the middle of the preview box: the selected file's
  // colour, or the window's background when no picture was loaded.
  COLORREF preview = kRedBackground;
  // The whole list, in order, when the case checks it; empty otherwise.
  std::vector<std::wstring> entries;
  // The folder listed, which is the program's current directory after start:
  // the Windows folder itself under version 5.
  std::wstring picture_folder = PictureFolder();

  static StartOutcome Matched(std::wstring entry, COLORREF colour) {
    return {Box::kNone, {}, std::move(entry), colour, {}};
  }
  static StartOutcome FirstEntryAndMessage(std::wstring first, COLORREF colour) {
    return {Box::kMessage, {}, std::move(first), colour, {}};
  }
  // The registered path could not be read or taken apart: the error box,
  // then the whole list with its first entry selected and previewed, and
  // no message after the error.
  static StartOutcome ErrorThenFirstEntry(std::wstring error, std::vector<std::wstring> entries, COLORREF colour) {
    std::wstring first = entries.empty() ? std::wstring() : entries.front();
    return {Box::kError, std::move(error), std::move(first), colour, std::move(entries)};
  }
};

// Starts the program with the colour letter R and checks that it starts as
// EXPECTED: the box (caption, text, icon, one OK button) while the window is
// still hidden, closed with OK; then the window's layout and colour, entries,
// selection and preview; no further box; and the program's current
// directory, which is the picture folder after every start. After an error
// box it also presses Button2 and checks that the selected entry is stored
// as the desktop picture: the window works in full.
void ExpectStartOutcome(const StartOutcome& expected);

// The pictures most cases start on. The picture folder lists
//   alpha.bmp (kAlpha), Sea.bmp (kSea), tide.bmp (kTide)
// in that order; C:\pics holds files that bear entry names but look
// different (kElsewhere): sea.bmp, tide.bmp, and other.bmp, which is no
// entry.
class StartFixture : public ::testing::Test {
 protected:
  static constexpr COLORREF kAlpha = RGB(0, 160, 0);
  static constexpr COLORREF kSea = RGB(0, 64, 192);
  static constexpr COLORREF kTide = RGB(224, 192, 0);
  static constexpr COLORREF kElsewhere = RGB(192, 0, 160);

  void SetUp() override;

  // The error box for the registered path, then the fixture's list with
  // alpha.bmp selected.
  static StartOutcome ErrorThenFirstEntry(std::wstring error) {
    return StartOutcome::ErrorThenFirstEntry(std::move(error), {L"alpha.bmp", L"Sea.bmp", L"tide.bmp"}, kAlpha);
  }

  ProgramWindowsVersion version_{L"win7"};
  // The picture folder made afresh and the folders a case adds; the pictures
  // in them, removed first.
  PictureFiles folders_;
  PictureFiles pictures_{PictureFiles::Wallpaper::kUntouched};
};

}  // namespace wine_test
