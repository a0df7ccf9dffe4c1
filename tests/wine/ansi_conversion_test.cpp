// UTF-16 text written in an 8-bit code page only where every character has an
// exact form there, as the system's conversion gives it: no look-alike ("é"
// as "e"), no default character, no broken surrogate pair.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/system/encoding.h"
#include "support/unmet.h"

namespace wine_test {
namespace {

TEST(AnsiConversion, EveryCharacterExactlyOrNothing) {
  const struct {
    const char* label;
    unsigned code_page;
    std::u16string text;
    std::optional<std::string> written;
  } table[] = {
      {"932: ASCII", 932, u"C:\\Windows\\img0.jpg", "C:\\Windows\\img0.jpg"},
      {"932: kanji and kana, one with a 0x5C second byte", 932, u"C:\\\u58C1\u7D19\\\u30BD.jpg",
       "C:\\\x95\xC7\x8E\x86\\\x83\x5C.jpg"},
      {"932: a question mark is no replacement", 932, u"a?.jpg", "a?.jpg"},
      {"932: e acute has a look-alike only", 932, u"S\u00E9a.bmp", std::nullopt},
      {"932: the wave dash has a look-alike only", 932, u"a\u301Cb.jpg", std::nullopt},
      {"932: a character beyond the BMP", 932, u"\U0001F600.jpg", std::nullopt},
      {"932: a lone high surrogate", 932, std::u16string(u"a") + char16_t(0xD800) + u".jpg", std::nullopt},
      {"1252: e acute", 1252, u"S\u00E9a.bmp",
       "S\xE9"
       "a.bmp"},
      {"1252: kana", 1252, u"\u30A2.bmp", std::nullopt},
      {"UTF-8: e acute and a character beyond the BMP", CP_UTF8, u"\u00E9\U0001F600", "\xC3\xA9\xF0\x9F\x98\x80"},
      {"UTF-8: a lone low surrogate", CP_UTF8, std::u16string(u"a") + char16_t(0xDC00), std::nullopt},
      {"nothing", 932, u"", ""},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.label);
    const std::optional<std::string> written = platform::ToCodePageExactly(row.text, row.code_page);
    ASSERT_EQ(row.written.has_value(), written.has_value());
    if (written) {
      EXPECT_EQ(*row.written, *written);
    }
  }
}

TEST(AnsiConversion, TheAnsiFormIsTheSystemCodePages) {
  SKIP_UNLESS_MET(UnmetCodePage(932));
  EXPECT_EQ(std::optional<std::string>("\x83\x41"), platform::ToAnsiExactly(u"\u30A2"));
  EXPECT_EQ(std::nullopt, platform::ToAnsiExactly(u"\u00E9"));
}

}  // namespace
}  // namespace wine_test
