#include "platform/system/registry_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringOfValue, AStringIsItsDataUpToTheFirstZeroByte) {
  using platform::kRegistryNotAString;
  using platform::kRegistryNoValue;
  using platform::kRegistrySuccess;
  const struct {
    const char* label;
    unsigned long type;
    std::string data;
    platform::RegistryResult result;
    std::string text;  // afterwards; "untouched" where the text is kept
  } table[] = {
      {"a string with its zero byte", 1, std::string("C:\\a.bmp\0", 9), kRegistrySuccess, "C:\\a.bmp"},
      {"an expandable string, not expanded", 2, std::string("%SystemRoot%\\a.bmp\0", 20), kRegistrySuccess,
       "%SystemRoot%\\a.bmp"},
      {"no zero byte: all of the data", 1, "C:\\a.bmp", kRegistrySuccess, "C:\\a.bmp"},
      {"cut at the first of several zero bytes", 1, std::string("C:\\a\0b\0", 6), kRegistrySuccess, "C:\\a"},
      {"a zero byte first: the empty string", 1, std::string("\0C:\\a.bmp", 9), kRegistrySuccess, ""},
      {"no bytes: no value, whatever the type", 1, "", kRegistryNoValue, "untouched"},
      {"no bytes of another type", 4, "", kRegistryNoValue, "untouched"},
      {"a number", 4, std::string("\x01\0\0\0", 4), kRegistryNotAString, "untouched"},
      {"binary data", 3, "C:\\a.bmp", kRegistryNotAString, "untouched"},
      {"a multi-string", 7, std::string("a\0\0", 3), kRegistryNotAString, "untouched"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.label);
    std::string text = "untouched";
    EXPECT_EQ(row.result, platform::StringOfValue(row.type, reinterpret_cast<const unsigned char*>(row.data.data()),
                                                  row.data.size(), text));
    EXPECT_EQ(row.text, text);
  }
}

}  // namespace
