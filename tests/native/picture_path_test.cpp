#include "catalogue/picture_path.h"

#include <gtest/gtest.h>

#include "cp932_lead_byte.h"

namespace {

TEST(SplitPicturePathParts, RootFolderAndFilePart) {
  const struct {
    const char* path;
    const char* root;
    const char* folder;
    const char* file;
  } table[] = {
      {"C:\\Pictures\\sea.jpg", "C:", "\\Pictures", "sea.jpg"},
      {"C:\\sea.jpg", "C:", "\\", "sea.jpg"},
      {"C:sea.jpg", "C:", "", "sea.jpg"},  // that drive's current directory
      {"D:\\a\\b\\", "D:", "\\a\\b", ""},  // a folder with its final backslash
      {"D:\\a\\b", "D:", "\\a", "b"},
      {"\\Pictures\\sea.jpg", "E:", "\\Pictures", "sea.jpg"},  // the current directory's drive
      {"sea.jpg", "E:", "", "sea.jpg"},
      {"sub\\sea.jpg", "E:", "sub", "sea.jpg"},
      {"\\\\server\\share\\pics\\sea.jpg", "\\\\server\\share", "\\pics", "sea.jpg"},
      {"\\\\server\\share\\sea.jpg", "\\\\server\\share", "\\", "sea.jpg"},
      {"[C:\\Pictures\\sea.jpg]", "", "C:\\Pictures", "sea.jpg"},  // brackets: entered as written
      {"[sea.jpg]", "", "", "sea.jpg"},
      {"%SystemRoot%\\Web\\x.jpg", "E:", "%SystemRoot%\\Web", "x.jpg"},
      {"C:\\\x95\x5C\\\x95\x5C.bmp", "C:", "\\\x95\x5C", "\x95\x5C.bmp"},  // 0x5C trail bytes split nothing
      {"C:\\w\\\x95\x5C", "C:", "\\w", "\x95\x5C"},
      {"C:\\w\\a*.bmp", "C:", "\\w", "a*.bmp"},
  };
  for (const auto& row : table) {
    const auto parts =
        catalogue::SplitPicturePathParts(row.path, "E:\\windows\\Web\\Wallpaper", native_test::IsCp932LeadByte);
    EXPECT_EQ(parts.root, row.root) << row.path;
    EXPECT_EQ(parts.folder, row.folder) << row.path;
    EXPECT_EQ(parts.file, row.file) << row.path;
  }
}

TEST(SplitPicturePathParts, NetworkCurrentDirectoryGivesTheShareAsRoot) {
  const auto parts =
      catalogue::SplitPicturePathParts("\\pics\\sea.jpg", "\\\\host\\pub\\windows", native_test::IsCp932LeadByte);
  EXPECT_EQ(parts.root, "\\\\host\\pub");
  EXPECT_EQ(parts.folder, "\\pics");
}

TEST(SplitPicturePathParts, BracketTestLooksAtTheLastWholeCharacter) {
  // "\x81]" is one double-byte character whose second byte is "]": the path
  // does not end in a bracket, so it is split as it stands.
  const auto parts = catalogue::SplitPicturePathParts("[C:\\a\\b\x81]", "E:\\", native_test::IsCp932LeadByte);
  EXPECT_EQ(parts.root, "E:");
  EXPECT_EQ(parts.folder, "[C:\\a");
  EXPECT_EQ(parts.file, "b\x81]");
}

TEST(PathRoot, DrivesAndShares) {
  EXPECT_EQ(catalogue::PathRoot("C:\\x", native_test::IsCp932LeadByte), "C:");
  EXPECT_EQ(catalogue::PathRoot("\\\\s\\sh", native_test::IsCp932LeadByte), "\\\\s\\sh");
  EXPECT_EQ(catalogue::PathRoot("\\\\s\\sh\\x", native_test::IsCp932LeadByte), "\\\\s\\sh");
  EXPECT_EQ(catalogue::PathRoot("\\x", native_test::IsCp932LeadByte), "");
  EXPECT_EQ(catalogue::PathRoot("x", native_test::IsCp932LeadByte), "");
}

// The name that subfolder entries are compared with: the registered path's
// last folder name and its file part.
TEST(FolderAndFile, LastFolderNameAndFilePart) {
  const struct {
    const char* path;
    const char* folderAndFile;  // "" when the path has no such pair
  } table[] = {
      {"C:\\Windows\\Web\\Wallpaper\\Windows\\img0.jpg", "Windows\\img0.jpg"},
      {"C:\\Other\\THEME2\\IMG11.JPG", "THEME2\\IMG11.JPG"},
      {"sub\\sea.jpg", "sub\\sea.jpg"},
      {"C:sub\\sea.jpg", "sub\\sea.jpg"},
      {"\\\\server\\share\\pics\\sea.jpg", "pics\\sea.jpg"},
      {"[C:\\Pictures\\sea.jpg]", "Pictures\\sea.jpg"},
      {"C:\\\x95\x5C\\\x95\x5C.bmp", "\x95\x5C\\\x95\x5C.bmp"},  // 0x5C trail bytes are no separators
      {"C:\\a\\\x83\x5C\x83\x5C\\b.jpg", "\x83\x5C\x83\x5C\\b.jpg"},
      {"C:\\sea.jpg", ""},                 // a file in a root folder
      {"\\\\server\\share\\sea.jpg", ""},  // the share's root folder
      {"C:sea.jpg", ""},                   // no folder named at all
      {"sea.jpg", ""},
      {"D:\\a\\b\\", ""},        // a folder: no file part
      {"C:\\a\\\\sea.jpg", ""},  // an empty folder name
  };
  for (const auto& row : table) {
    const auto parts =
        catalogue::SplitPicturePathParts(row.path, "E:\\windows\\Web\\Wallpaper", native_test::IsCp932LeadByte);
    EXPECT_EQ(catalogue::FolderAndFile(parts, native_test::IsCp932LeadByte), row.folderAndFile) << row.path;
  }
}

}  // namespace
