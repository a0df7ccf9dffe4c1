#include "shell/colour_option.h"

namespace shell {
namespace {

struct ColourLetter {
  char upper;
  char lower;
  Colour colour;
};

constexpr ColourLetter kColourLetters[] = {
    {'R', 'r', clRed},    {'G', 'g', clGreen},   {'B', 'b', clBlue},       {'L', 'l', clLime},    {'T', 't', clTeal},
    {'Y', 'y', clYellow}, {'A', 'a', clAqua},    {'M', 'm', clMoneyGreen}, {'S', 's', clSkyBlue}, {'O', 'o', clOlive},
    {'P', 'p', clPurple}, {'F', 'f', clFuchsia}, {'W', 'w', clWhite},      {'C', 'c', clCream},   {'N', 'n', clNavy},
};

}  // namespace

Colour ColourForArgument(const std::string& argument) {
  if (argument.size() == 1) {
    for (const auto& row : kColourLetters) {
      if (argument[0] == row.upper || argument[0] == row.lower) return row.colour;
    }
  }
  return clSkyBlue;
}

}  // namespace shell
