/*
 * Checks that records and bytes survive being written as text and read back, and that damaged
 * input is refused. WriteRecords feeds ReadRecords and ToHex feeds FromHex, so each pair is tested
 * against itself as well as against fixed text.
 */
#include "runner/text_records.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

TEST(KitTextRecords, FieldsComeBackExactlyWhateverTheyHold) {
  const std::vector<Record> records = {
      {"value", "Control Panel\\Desktop", "WallPaper", "C:\\a\tb\nc\r\\d"},
      {"empty field next", "", "last"},
      {"\xE5\xA3\x81\xE7\xB4\x99"},  // UTF-8 passes through
      {"trailing backslash\\"},
  };
  EXPECT_EQ(ReadRecords(WriteRecords(records)), records);
}

TEST(KitTextRecords, ALastLineCutOffWhileWritingIsNotTaken) {
  const std::string whole = WriteRecords({{"a", "b"}, {"c", "d"}});
  // Dropping two characters takes the last line break and the "d", so "c" is left with its tab but
  // no line end.
  const std::vector<Record> read = ReadRecords(whole.substr(0, whole.size() - 2));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], (Record{"a", "b"}));
}

TEST(KitTextRecords, HexRoundTripsBytesAndRefusesWhatIsNoHex) {
  // The length is given because the first byte is zero and would end a plain C string.
  const std::string bytes("\x00\x01\xff\x7f\x80", 5);
  bool ok = false;
  EXPECT_EQ(ToHex(bytes), "0001ff7f80");
  EXPECT_EQ(FromHex(ToHex(bytes), ok), bytes);
  EXPECT_TRUE(ok);
  EXPECT_EQ(FromHex("ABcd", ok), "\xab\xcd");
  EXPECT_TRUE(ok);
  for (const char* bad : {"abc", "zz", "0g"}) {
    EXPECT_EQ(FromHex(bad, ok), "") << bad;
    EXPECT_FALSE(ok) << bad;
  }
}

}  // namespace
}  // namespace runner
