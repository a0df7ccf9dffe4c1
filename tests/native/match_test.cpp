/*
 * Checks how list entries are matched with a registered name, in three layers: a whole entry
 * against a file part, an entry against either form of the registered name, and a run over a list
 * that keeps the last match. The last test uses the middle layer as its reference. A code page 932
 * lead-byte function is passed in, so that a 0x5C trail byte can be told from a backslash.
 */
#include "catalogue/match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp932_lead_byte.h"

namespace {

// Folding works on single bytes without regard to character boundaries: 0x61 to 0x7A equal 0x41 to
// 0x5A even as the second half of a double-byte character, which makes two different katakana
// match. Bytes from 0x80 up must be identical.
TEST(EntryMatchesFilePart, FoldsAsciiLowerCaseBytesOnly) {
  const struct {
    const char* entry;
    const char* file_part;
    bool matches;
  } table[] = {
      {"Bliss.bmp", "bliss.BMP", true},
      {"BLISS.BMP", "bliss.bmp", true},
      {"bliss.bmp", "bliss.bmp ", false},  // length differs
      {"bliss.bmp", "bliss.bm", false},
      {"\xC3\xA9t\xC3\xA9.jpg", "\xC3\x89T\xC3\x89.JPG", false},  // accented letters are not folded
      {"\x82\x60.bmp", "\x82\x81.bmp", false},                    // full-width A and a (932) differ
      {"\x83\x41.bmp", "\x83\x61.bmp", true},                     // ア and ヂ: second bytes fold like letters
      {"\x95\x5C.bmp", "\x95\x7C.bmp", false},                    // 0x5C and 0x7C are no letters
      {"[.bmp", "{.bmp", false},                                  // 0x5B and 0x7B neither
      {"@.bmp", "`.bmp", false},
      {"Z.bmp", "z.bmp", true},
      {"a.bmp", "", false},  // an empty file part matches nothing
      {"", "", false},
  };
  for (const auto& row : table) {
    EXPECT_EQ(catalogue::EntryMatchesFilePart(row.entry, row.file_part), row.matches)
        << '"' << row.entry << "\" vs \"" << row.file_part << '"';
  }
}

TEST(EntryMatchesRegisteredName, SubfolderEntriesMatchTheFolderAndFileOthersTheFilePart) {
  // The first string is the file part, the second the same file with its subfolder. The second
  // stays empty when the file lies directly in the root folder.
  const catalogue::RegisteredName img0{"img0.jpg", "Windows\\img0.jpg"};
  const catalogue::RegisteredName inRoot{"img0.jpg", ""};
  // ソ (0x83 0x5C) and 表 (0x95 0x5C) end in the byte of "\".
  const catalogue::RegisteredName so{"\x83\x5C.jpg", "\x95\x5C\\\x83\x5C.jpg"};
  const struct {
    const char* label;
    const char* entry;
    // A reference, so the names above are not copied. The temporary in the last row lives as long
    // as the table, because brace initialization binds it directly to this member.
    const catalogue::RegisteredName& registered;
    bool matches;
  } table[] = {
      {"subfolder entry, same folder and file", "Windows\\img0.jpg", img0, true},
      {"subfolder entry, letter case folded", "windows\\IMG0.JPG", img0, true},
      {"subfolder entry, another folder", "Theme1\\img0.jpg", img0, false},
      {"top-level entry of the same file name", "img0.jpg", img0, true},
      {"file in a root folder: no subfolder entry", "Windows\\img0.jpg", inRoot, false},
      {"file in a root folder: the top-level entry", "img0.jpg", inRoot, true},
      {"top-level entry whose name ends in a 0x5C trail byte", "\x83\x5C.jpg", so, true},
      {"subfolder and file names with 0x5C trail bytes", "\x95\x5C\\\x83\x5C.jpg", so, true},
      {"nothing registered", "img0.jpg", catalogue::RegisteredName{}, false},
  };
  for (const auto& row : table) {
    EXPECT_EQ(catalogue::EntryMatchesRegisteredName(row.entry, row.registered, native_test::IsCp932LeadByte),
              row.matches)
        << row.label << ": " << row.entry;
  }
}

TEST(LastMatchingEntry, KeepsTheIndexOfTheLastEntryThatBearsTheName) {
  const catalogue::RegisteredName registered{"img0.jpg", "Windows\\img0.jpg"};
  const struct {
    const char* label;
    std::vector<std::string> entries;
    int index;
  } table[] = {
      {"no entries", {}, -1},
      {"no entry bears the name", {"a.jpg", "b.jpg"}, -1},
      {"one, in the middle", {"a.jpg", "IMG0.JPG", "b.jpg"}, 1},
      {"the top-level entry and the subfolder entry: the later one wins",
       {"img0.jpg", "Theme1\\img0.jpg", "Windows\\img0.jpg", "z.jpg"},
       2},
      {"the same name twice: the second", {"img0.jpg", "a.jpg", "Img0.jpg"}, 2},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.label);
    catalogue::LastMatchingEntry last(registered, native_test::IsCp932LeadByte);
    // Tracks the expected index apart from the class: -1 until the first match, then the latest
    // one. For img0.jpg, a.jpg, Img0.jpg it goes 0, 0, 2.
    int seen = -1;
    for (std::size_t i = 0; i < row.entries.size(); ++i) {
      const bool matched = last.Add(row.entries[i]);
      // Add must give the same answer as the single-entry function. Index() is compared after
      // every entry as well, so that a later entry without a match is seen to leave it alone.
      EXPECT_EQ(catalogue::EntryMatchesRegisteredName(row.entries[i], registered, native_test::IsCp932LeadByte),
                matched)
          << row.entries[i];
      if (matched) seen = static_cast<int>(i);
      EXPECT_EQ(seen, last.Index()) << "after " << row.entries[i];
    }
    EXPECT_EQ(row.index, last.Index());
  }
}

}  // namespace
