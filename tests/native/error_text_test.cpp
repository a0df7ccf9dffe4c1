#include "platform/system/error_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorBoxText, FullStopRule) {
  const struct {
    const char* message;
    const char* shown;
  } table[] = {
      {"", ""},
      {"ファイルが見つかりません", "ファイルが見つかりません."},
      {"JPEG エラー #42", "JPEG エラー #42."},
      {"abc", "abc."},
      {"I/O エラー (7)", "I/O エラー (7)"},  // ")" is 0x29
      {"done.", "done."},
      {"what!", "what!"},   // 0x21
      {"a-", "a-"},         // 0x2D is below "."
      {"path/", "path/."},  // 0x2F is above "."
      {"trailing blank ", "trailing blank "},
      {"line\r\n", "line\r\n"},
      {"ends in =", "ends in =."},
      {"\xC3\xA9", "\xC3\xA9."},  // a two-byte character
  };
  for (const auto& row : table) EXPECT_EQ(platform::ErrorBoxText(row.message), row.shown) << row.message;
}

}  // namespace
