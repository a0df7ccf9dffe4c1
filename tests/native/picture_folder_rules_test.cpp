/*
 * Checks how the Windows directory and the major version decide the picture folder, its mask and
 * whether subfolders count, how folder and entry are joined to a path, and how a fixed buffer
 * becomes a string. The functions take plain values, so the results do not depend on the machine
 * that runs the tests.
 */
#include "catalogue/picture_folder_rules.h"
#include "catalogue/entry_path.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(PictureSource, FolderAndMaskByMajorVersion) {
  const struct {
    int major;
    const char* folder;
    const char* mask;
    bool subfolders;
  } table[] = {
      {0, "C:\\windows", "*.bmp", false},
      {4, "C:\\windows", "*.bmp", false},
      {5, "C:\\windows", "*.bmp", false},  // System32 and the rest are never read
      {6, "C:\\windows\\Web\\Wallpaper", "*.bmp;*.jpg", true},
      {10, "C:\\windows\\Web\\Wallpaper", "*.bmp;*.jpg", true},
  };
  for (const auto& row : table) {
    const auto source = catalogue::PictureSourceFor("C:\\windows", row.major);
    EXPECT_EQ(source.folder, row.folder) << row.major;
    EXPECT_EQ(source.mask, row.mask) << row.major;
    EXPECT_EQ(source.subfolders, row.subfolders) << row.major;
  }
}

TEST(PictureSource, WindowsDirectoryIsTakenAsGiven) {
  // A trailing backslash is neither removed nor doubled.
  EXPECT_EQ(catalogue::PictureSourceFor("C:\\", 6).folder, "C:\\\\Web\\Wallpaper");
  EXPECT_EQ(catalogue::PictureSourceFor("C:\\", 5).folder, "C:\\");
  // An empty directory is no special case: the fixed part is appended all the same.
  EXPECT_EQ(catalogue::PictureSourceFor("", 6).folder, "\\Web\\Wallpaper");
}

TEST(EntryPath, OneBackslashBetweenFolderAndEntry) {
  EXPECT_EQ(catalogue::EntryPath("C:\\WINDOWS\\Web\\Wallpaper", "abc.jpg"), "C:\\WINDOWS\\Web\\Wallpaper\\abc.jpg");
  EXPECT_EQ(catalogue::EntryPath("C:\\", "a.bmp"), "C:\\\\a.bmp");  // nothing is trimmed
  EXPECT_EQ(catalogue::EntryPath("C:\\w", " a .BMP"), "C:\\w\\ a .BMP");
}

TEST(WindowsDirectoryBuffer, UpToTheFirstZeroByte) {
  char buffer[256];
  // With no zero byte anywhere, only the length passed in can end the reading.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(catalogue::TakeUpToFirstZero(buffer, sizeof buffer), std::string(256, 'x'));  // none: all of it
  // Ten characters, the zero and the four of "junk" make 15 bytes. What follows the zero is not
  // blank, so reading past it would show.
  std::memcpy(buffer, "C:\\windows\0junk", 15);
  EXPECT_EQ(catalogue::TakeUpToFirstZero(buffer, sizeof buffer), "C:\\windows");
  buffer[0] = '\0';
  EXPECT_EQ(catalogue::TakeUpToFirstZero(buffer, sizeof buffer), "");
}

}  // namespace
