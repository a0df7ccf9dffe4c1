// What the program's preview box shows on the screen, against what a case
// expects of it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support/picker.h"
#include "support/picture_files.h"

namespace wine_test {

// What the box should show: the picture fitted into WIDTH x HEIGHT at the
// box's top-left (0 x 0: nothing drawn), the window's colour elsewhere. The
// colours of a JPEG picture come back within TOLERANCE per channel.
struct ExpectedPreview {
  int width = 0;
  int height = 0;
  Quadrants colours{};
  int tolerance = 0;
};
inline ExpectedPreview NothingDrawn() { return {}; }

// Whether two colours differ by no more than TOLERANCE in any channel.
bool SameColour(COLORREF a, COLORREF b, int tolerance);

// Where the box stands in the form's client area, in pixels: the design's
// place unless the window runs at another DPI.
struct BoxPlace {
  int left, top, width, height;
};
inline constexpr BoxPlace kDesignBox{kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight};

// The box as the screen shows it now.
class BoxOnScreen {
 public:
  explicit BoxOnScreen(HWND form, const BoxPlace& place = kDesignBox);
  int Width() const { return width_; }
  int Height() const { return height_; }
  COLORREF At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  bool operator==(const BoxOnScreen& other) const {
    return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
  }
  // How many pixels of the box differ from COLOUR.
  int CountOtherThan(COLORREF colour) const;

 private:
  int width_, height_;
  std::vector<COLORREF> pixels_;
};

// What is wrong with the box against EXPECTED, or "" when it matches. Looks
// at each quadrant's inner points, at the picture's corner pixels and at the
// first pixels beyond its right and bottom edges.
std::string PreviewMismatch(const BoxOnScreen& box, const ExpectedPreview& expected);
// PreviewMismatch once the box matches or kScreenPatience has run out.
std::string WaitForPreview(HWND form, const ExpectedPreview& expected, const BoxPlace& place = kDesignBox);

// Where the box differs from EXPECTED pixel by pixel: how many pixels, and
// the first of them; "" when nowhere.
std::string BoxDifference(const BoxOnScreen& box, const BoxOnScreen& expected);
// BoxDifference once the box shows EXPECTED or kScreenPatience has run out.
std::string WaitForBox(HWND form, const BoxOnScreen& expected);
// The box once it shows something else than BEFORE and has stayed the same
// for a moment (or kScreenPatience has run out).
BoxOnScreen SettledBox(HWND form, const BoxOnScreen& before);

}  // namespace wine_test
