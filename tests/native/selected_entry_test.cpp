#include "apply/selected_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kEntries = {"A.bmp", "b.jpg", "\x95\x5C.bmp"};

TEST(SelectedEntryPath, TheEntryPathOfTheSelectedEntryOrNothing) {
  const struct {
    int index;
    const char* folder;
    std::optional<std::string> path;
  } cases[] = {
      {0, "C:\\windows\\Web\\Wallpaper", "C:\\windows\\Web\\Wallpaper\\A.bmp"},
      {1, "C:\\windows", "C:\\windows\\b.jpg"},
      // A double-byte name whose second byte is a backslash stays as listed.
      {2, "C:\\windows", "C:\\windows\\\x95\x5C.bmp"},
      // No entry selected: nothing, and no entry is asked for.
      {-1, "C:\\windows", std::nullopt},
      {-2, "C:\\windows", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    std::vector<int> asked;
    const auto path = apply::SelectedEntryPath(
        c.index,
        [&](int index) {
          asked.push_back(index);
          return kEntries.at(static_cast<std::size_t>(index));
        },
        c.folder);
    EXPECT_EQ(c.path, path);
    EXPECT_EQ(c.path ? std::vector<int>{c.index} : std::vector<int>{}, asked);
  }
}

}  // namespace
