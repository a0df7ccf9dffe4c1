#include "apply/apply_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records every desktop-picture call instead of making it.
class RecordingDesktop : public apply::DesktopPictureSetter {
 public:
  struct Call {
    std::string path;
    unsigned flags;
  };
  void SetDesktopPicture(const std::string& path, apply::DesktopUpdate update) override {
    calls.push_back({path, static_cast<unsigned>(update)});
  }
  std::vector<Call> calls;
};

const std::vector<std::string> kEntries = {"A.bmp", "b.jpg", "\x95\x5C.bmp"};

std::string EntryAt(int index) { return kEntries.at(static_cast<std::size_t>(index)); }

TEST(ApplySelectedEntry, FlagsOfTheTwoModes) {
  // The values that reach the system call: 2 announces without storing, 1
  // stores without announcing; 3 is never used.
  EXPECT_EQ(static_cast<unsigned>(apply::DesktopUpdate::Temporary), 2u);
  EXPECT_EQ(static_cast<unsigned>(apply::DesktopUpdate::Stored), 1u);
}

TEST(ApplySelectedEntry, OneCallWithTheEntryPathAndTheModesFlag) {
  RecordingDesktop desktop;
  apply::ApplySelectedEntry(1, EntryAt, "C:\\windows\\Web\\Wallpaper", apply::DesktopUpdate::Temporary, desktop);
  apply::ApplySelectedEntry(1, EntryAt, "C:\\windows\\Web\\Wallpaper", apply::DesktopUpdate::Stored, desktop);
  apply::ApplySelectedEntry(2, EntryAt, "C:\\windows", apply::DesktopUpdate::Stored, desktop);
  ASSERT_EQ(desktop.calls.size(), 3u);
  EXPECT_EQ(desktop.calls[0].path, "C:\\windows\\Web\\Wallpaper\\b.jpg");
  EXPECT_EQ(desktop.calls[0].flags, 2u);
  EXPECT_EQ(desktop.calls[1].path, "C:\\windows\\Web\\Wallpaper\\b.jpg");
  EXPECT_EQ(desktop.calls[1].flags, 1u);
  EXPECT_EQ(desktop.calls[2].path, "C:\\windows\\\x95\x5C.bmp");
}

TEST(ApplySelectedEntry, NothingWhenNoEntryIsSelected) {
  RecordingDesktop desktop;
  bool asked = false;
  for (int index : {-1, -2}) {
    apply::ApplySelectedEntry(
        index,
        [&](int) {
          asked = true;
          return std::string("x");
        },
        "C:\\w", apply::DesktopUpdate::Stored, desktop);
  }
  EXPECT_TRUE(desktop.calls.empty());
  EXPECT_FALSE(asked);
}

}  // namespace
