#include "shell/colour_option.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourOption, EachLetterInEitherCase) {
  const struct {
    char letter;
    shell::Colour colour;
  } table[] = {
      {'R', 0x000000FF}, {'G', 0x00008000}, {'B', 0x00FF0000}, {'L', 0x0000FF00}, {'T', 0x00808000},
      {'Y', 0x0000FFFF}, {'A', 0x00FFFF00}, {'M', 0x00C0DCC0}, {'S', 0x00F0CAA6}, {'O', 0x00008080},
      {'P', 0x00800080}, {'F', 0x00FF00FF}, {'W', 0x00FFFFFF}, {'C', 0x00F0FBFF}, {'N', 0x00800000},
  };
  for (const auto& row : table) {
    EXPECT_EQ(shell::ColourForArgument(std::string(1, row.letter)), row.colour) << row.letter;
    const char lower = static_cast<char>(row.letter - 'A' + 'a');
    EXPECT_EQ(shell::ColourForArgument(std::string(1, lower)), row.colour) << lower;
  }
}

TEST(ColourOption, AnythingElseIsSkyBlue) {
  for (const std::string& argument :
       std::initializer_list<std::string>{"", "rr", "red", "R ", " R", "X", "1", "\xEF\xBC\xB2" /* full-width R */,
                                          std::string(1, '\0'), "\x82\x71" /* full-width R in code page 932 */}) {
    EXPECT_EQ(shell::ColourForArgument(argument), shell::clSkyBlue) << '"' << argument << '"';
  }
}

}  // namespace
