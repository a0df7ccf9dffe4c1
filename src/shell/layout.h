// The picker window's fixed layout numbers.
#pragma once

namespace shell {

// Left of a control centred on the window's outer width: the difference
// halved, truncated toward zero like a signed division, then 2 to the left.
constexpr int CentredLeft(int windowWidth, int controlWidth) { return (windowWidth - controlWidth) / 2 - 2; }

inline constexpr int kWindowWidth = 208;
inline constexpr int kWindowHeight = 246;

}  // namespace shell
