#include "apply/selected_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(SelectedEntryPath, TheEntryPathOfTheSelectedEntryOrNothing) {
  const struct {
    int index;
    const char* text;
    const char* folder;
    std::optional<std::string> path;
  } cases[] = {
      {0, "A.bmp", "C:\\windows\\Web\\Wallpaper", "C:\\windows\\Web\\Wallpaper\\A.bmp"},
      {1, "b.jpg", "C:\\windows", "C:\\windows\\b.jpg"},
      // A double-byte name whose second byte is a backslash stays as listed.
      {2, "\x95\x5C.bmp", "C:\\windows", "C:\\windows\\\x95\x5C.bmp"},
      // No entry selected: nothing, whatever text comes with the index.
      {-1, "", "C:\\windows", std::nullopt},
      {-1, "A.bmp", "C:\\windows", std::nullopt},
      {-2, "b.jpg", "C:\\windows", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(c.path, apply::SelectedEntryPath(c.index, c.text, c.folder));
  }
}

}  // namespace
