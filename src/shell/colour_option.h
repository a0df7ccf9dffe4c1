// The window colour chosen by the first command-line argument.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

// Colours are 0x00BBGGRR.
using Colour = std::uint32_t;

inline constexpr Colour clRed = 0x000000FF;
inline constexpr Colour clGreen = 0x00008000;
inline constexpr Colour clBlue = 0x00FF0000;
inline constexpr Colour clLime = 0x0000FF00;
inline constexpr Colour clTeal = 0x00808000;
inline constexpr Colour clYellow = 0x0000FFFF;
inline constexpr Colour clAqua = 0x00FFFF00;
inline constexpr Colour clMoneyGreen = 0x00C0DCC0;
inline constexpr Colour clSkyBlue = 0x00F0CAA6;
inline constexpr Colour clOlive = 0x00008080;
inline constexpr Colour clPurple = 0x00800080;
inline constexpr Colour clFuchsia = 0x00FF00FF;
inline constexpr Colour clWhite = 0x00FFFFFF;
inline constexpr Colour clCream = 0x00F0FBFF;
inline constexpr Colour clNavy = 0x00800000;

// The colour for an argument: one letter of the table in either case, else
// sky blue. The whole argument must be the letter, byte for byte.
Colour ColourForArgument(const std::string& argument);

}  // namespace shell
