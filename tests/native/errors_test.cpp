#include "platform/system/errors.h"

#include <gtest/gtest.h>

namespace {

TEST(InOutError, MessageByErrorCode) {
  const struct {
    int code;
    const char* message;
  } table[] = {
      {2, "ファイルが見つかりません"},
      {3, "ファイル名の指定が間違っています"},
      {4, "オープンしたファイルが多すぎます"},
      {5, "ファイルへのアクセスが拒否されました"},
      {100, "ファイルの末尾以降を読み込みました"},
      {101, "ディスクがいっぱいです"},
      {106, "入力値が数値ではありません"},
      {0, "I/O エラー (0)"},
      {1, "I/O エラー (1)"},
      {267, "I/O エラー (267)"},
      {123, "I/O エラー (123)"},
      {-1, "I/O エラー (-1)"},
  };
  for (const auto& row : table) {
    const platform::EInOutError error(row.code);
    EXPECT_EQ(error.Message(), row.message) << row.code;
    EXPECT_EQ(error.ErrorCode(), row.code);
  }
}

TEST(Errors, KindsCarryTheirTexts) {
  EXPECT_EQ(platform::EOutOfResources().Message(), "行を挿入できません");
  EXPECT_EQ(platform::FormatText("'%s' のデータ型が不正です", "WallPaper"), "'WallPaper' のデータ型が不正です");
  EXPECT_EQ(platform::FormatNumber("JPEG エラー #%d", 53), "JPEG エラー #53");
  // Placeholders are filled in order; a value is never scanned for more.
  EXPECT_EQ(platform::Format("ファイル \"%s\" は開けません。%s", {"C:\\100%s.bmp", "x"}),
            "ファイル \"C:\\100%s.bmp\" は開けません。x");
  EXPECT_EQ(platform::Format("コード：%d.\r\n%s", {"5", "denied"}), "コード：5.\r\ndenied");
  EXPECT_EQ(platform::FormatText("%s and %s", "a"), "a and %s");
  EXPECT_EQ(platform::FormatNumber("no number", 1), "no number");
  EXPECT_EQ(platform::FormatNumber("100% %d", 7), "100% 7");
}

}  // namespace
