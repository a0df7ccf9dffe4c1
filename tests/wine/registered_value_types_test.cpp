// The registry value the program starts on, HKCU\Control Panel\Desktop
// "WallPaper", in every form it can take: missing, empty, each value type
// with and without data, strings with and without their terminating zero
// byte, and an expandable string, which is taken as stored.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/registry_values.h"
#include "support/start_cases.h"
#include "support/start_outcome.h"

namespace wine_test {
namespace {

class RegisteredValueTypes : public StartFixture {};

// The fixture's tide.bmp, named as the program builds the picture folder.
std::string TidePath() { return PictureFolderA() + "\\tide.bmp"; }

using Case = StartCase;

TEST_F(RegisteredValueTypes, NothingRegisteredGivesTheFirstEntryAndTheMessage) {
  const auto first = StartOutcome::FirstEntryAndMessage(L"alpha.bmp", kAlpha);
  const Case cases[] = {
      {"no WallPaper value", WallPaperValue::NoValue(), first},
      {"no Control Panel\\Desktop key", WallPaperValue::NoKey(), first},
      {"REG_SZ of 0 bytes", WallPaperValue::Bytes(REG_SZ, ""), first},
      {"REG_SZ holding only its zero byte", WallPaperValue::Text(REG_SZ, ""), first},
      {"REG_EXPAND_SZ of 0 bytes", WallPaperValue::Bytes(REG_EXPAND_SZ, ""), first},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(RegisteredValueTypes, OtherTypesGiveTheErrorBoxWhenTheyHoldDataAndAreIgnoredWhenEmpty) {
  // The data of the typed values is a path that would match, so only the
  // type can make them fail.
  const std::string path_with_zero = TidePath() + std::string(1, '\0');
  const auto bad_type = ErrorThenFirstEntry(L"'WallPaper' のデータ型が不正です.");
  const auto first = StartOutcome::FirstEntryAndMessage(L"alpha.bmp", kAlpha);
  const Case cases[] = {
      {"REG_DWORD with 4 bytes", WallPaperValue::Bytes(REG_DWORD, std::string("\x01\x00\x00\x00", 4)), bad_type},
      {"REG_BINARY holding a path", WallPaperValue::Bytes(REG_BINARY, path_with_zero), bad_type},
      {"REG_MULTI_SZ holding a path", WallPaperValue::Bytes(REG_MULTI_SZ, path_with_zero + '\0'), bad_type},
      {"REG_NONE holding a path", WallPaperValue::Bytes(REG_NONE, path_with_zero), bad_type},
      {"REG_DWORD of 0 bytes", WallPaperValue::Bytes(REG_DWORD, ""), first},
      {"REG_BINARY of 0 bytes", WallPaperValue::Bytes(REG_BINARY, ""), first},
      {"REG_MULTI_SZ of 0 bytes", WallPaperValue::Bytes(REG_MULTI_SZ, ""), first},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(RegisteredValueTypes, StringsAreReadUpToTheirFirstZeroByteOrTheEndOfTheirData) {
  const auto tide = StartOutcome::Matched(L"tide.bmp", kTide);
  const Case cases[] = {
      {"REG_SZ with its zero byte", WallPaperValue::Text(REG_SZ, TidePath()), tide},
      {"REG_SZ without a zero byte", WallPaperValue::Bytes(REG_SZ, TidePath()), tide},
      {"REG_SZ with more text after the zero byte",
       WallPaperValue::Bytes(REG_SZ, TidePath() + std::string(1, '\0') + "x\\alpha.bmp"), tide},
      {"REG_EXPAND_SZ without references", WallPaperValue::Text(REG_EXPAND_SZ, TidePath()), tide},
  };
  RunCases(std::begin(cases), std::end(cases));
}

TEST_F(RegisteredValueTypes, ExpandableStringIsNotExpanded) {
  // Expanded, the path would be the picture folder's tide.bmp. As stored,
  // it has no drive, so its folder is looked for below the current
  // directory, where no "%SystemRoot%" folder exists, nor the folders in it.
  const Case cases[] = {
      {"%SystemRoot% and further folders",
       WallPaperValue::Text(REG_EXPAND_SZ, "%SystemRoot%\\Web\\Wallpaper\\tide.bmp"),
       ErrorThenFirstEntry(L"ファイル名の指定が間違っています.")},
      {"%SystemRoot% as the only folder", WallPaperValue::Text(REG_EXPAND_SZ, "%SystemRoot%\\tide.bmp"),
       ErrorThenFirstEntry(L"ファイルが見つかりません.")},
  };
  RunCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace wine_test
