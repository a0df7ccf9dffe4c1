#include "platform/pictures/file_extension.h"

#include <gtest/gtest.h>

#include "cp932_lead_byte.h"

namespace {

TEST(FileExtension, AfterTheLastDotWithNoSeparatorBehindIt) {
  const struct {
    const char* path;
    const char* extension;
  } table[] = {
      {"C:\\w\\a.bmp", "bmp"},
      {"C:\\w\\a.b.JPG", "JPG"},
      {"C:\\w\\a.jpeg", "jpeg"},
      {"C:\\w\\noext", ""},
      {"C:\\w.d\\noext", ""},  // the dot belongs to a folder
      {"C:\\w\\a.", ""},
      {"a.bmp:stream", ""},            // a ":" after the dot
      {"C:\\w\\\x95\x5C.bmp", "bmp"},  // 0x5C as a trail byte is no separator
      {"C:\\w\\a.\x95\x5C", "\x95\x5C"},
      {"C:\\w\\x.\x82\x2E", "\x82\x2E"},  // nor is a trail byte 0x2E a dot (not valid 932, still one character)
  };
  for (const auto& row : table) {
    EXPECT_EQ(platform::FileExtension(row.path, native_test::IsCp932LeadByte), row.extension) << row.path;
  }
}

TEST(FileExtension, LetterCaseFoldsAsciiOnly) {
  EXPECT_EQ(platform::LowerAscii("JPG"), "jpg");
  EXPECT_EQ(platform::LowerAscii("JpEg"), "jpeg");
  EXPECT_EQ(platform::LowerAscii("\xC3\x89"), "\xC3\x89");
}

}  // namespace
