/*
 * Checks the rules for going through a folder of files: which found entries are listed, which are
 * subfolders to search, and how a file in a subfolder is named. The first two tests run tables of
 * attribute bits through one predicate each, so a new case is one more row. The third compares the
 * joined names byte for byte.
 */
#include "platform/system/file_listing.h"

#include <gtest/gtest.h>

namespace {

using platform::kAttributeDirectory;
using platform::kAttributeHidden;
using platform::kAttributeSystem;
constexpr std::uint32_t kReadOnly = 0x01, kArchive = 0x20, kNormal = 0x80;

TEST(FileListing, WhichFilesAreListed) {
  const struct {
    std::uint32_t attributes;
    bool listed;
  } table[] = {
      {kNormal, true},
      {kReadOnly, true},
      {kArchive, true},
      {kReadOnly | kArchive, true},
      {kAttributeHidden, false},
      {kAttributeSystem | kArchive, false},
      {kAttributeDirectory, false},
  };
  for (const auto& row : table) EXPECT_EQ(platform::IsListedFile(row.attributes), row.listed) << row.attributes;
}

TEST(FileListing, WhichSubfoldersAreSearched) {
  const struct {
    const char* name;
    std::uint32_t attributes;
    bool searched;
  } table[] = {
      {"Windows", kAttributeDirectory, true},
      {"Theme1", kAttributeDirectory | kReadOnly, true},
      {"folder.jpg", kAttributeDirectory, true},  // a folder, whatever its name
      {"hidden", kAttributeDirectory | kAttributeHidden, false},
      {"system", kAttributeDirectory | kAttributeSystem, false},
      {".", kAttributeDirectory, false},
      {"..", kAttributeDirectory, false},
      {"...", kAttributeDirectory, true},
      {"img0.jpg", kArchive, false},  // a file
  };
  for (const auto& row : table) {
    EXPECT_EQ(platform::IsSearchedSubfolder(row.name, row.attributes), row.searched) << row.name;
  }
}

TEST(FileListing, SubfolderEntriesJoinTheNamesWithOneBackslash) {
  EXPECT_EQ(platform::SubfolderEntry("Windows", "img0.jpg"), "Windows\\img0.jpg");
  EXPECT_EQ(platform::SubfolderEntry("Theme 2", " a .BMP"), "Theme 2\\ a .BMP");  // nothing trimmed
  // The 0x5C that ends the folder name is the second byte of a double-byte character, not a
  // separator, so the joining backslash still has to follow it.
  EXPECT_EQ(platform::SubfolderEntry("\x95\x5C", "\x83\x5C.jpg"), "\x95\x5C\\\x83\x5C.jpg");
}

}  // namespace
