#include "shell/layout.h"

#include <gtest/gtest.h>

namespace {

TEST(CentredLeft, HalvesTowardZeroThenTwoToTheLeft) {
  const struct {
    int window_width, control_width, left;
  } table[] = {
      {208, 180, 12},                                  // the picker window's list and preview box
      {209, 180, 12},                                  // odd difference: 29 / 2 is 14
      {199, 180, 7},  {180, 180, -2}, {179, 180, -2},  // -1 / 2 truncates to 0, not -1
      {177, 180, -3},                                  // -3 / 2 is -1
      {0, 180, -92},
  };
  for (const auto& row : table) {
    EXPECT_EQ(shell::CentredLeft(row.window_width, row.control_width), row.left)
        << row.window_width << " " << row.control_width;
  }
}

}  // namespace
