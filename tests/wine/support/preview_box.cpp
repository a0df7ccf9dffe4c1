/*
 * Copies a rectangle of the screen into memory, one colour per pixel, and compares it with points
 * worked out from an expected picture or pixel by pixel with another copy. A copy holds one
 * moment, so the waiting functions take a new one at each try. Those that return text overwrite
 * one local string each time: the caller gets "" on a match, or the last difference when time runs
 * out.
 */
#include "support/preview_box.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "window_reader/canvas.h"
#include "window_reader/screen.h"
#include "window_reader/waiting.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

// The channel values are promoted to int, so a difference may be negative before abs. With
// tolerance 2, (128,128,128) matches (130,128,126) but not (128,128,125).
bool SameColour(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

namespace {

std::string Rgb(COLORREF c) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

}  // namespace

// The size members are declared before pixels_, so they are already set when its length is
// computed from them.
BoxOnScreen::BoxOnScreen(HWND form, const BoxPlace& place)
    : width_(place.width), height_(place.height), pixels_(static_cast<std::size_t>(width_) * height_, CLR_INVALID) {
  POINT origin{place.left, place.top};
  ClientToScreen(form, &origin);
  const Canvas copy(width_, height_);
  CopyFromScreen(copy, origin.x, origin.y);
  // Rows lie one after another, as At() reads them: in a box 100 wide, (3,2) is element 203.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) pixels_[static_cast<std::size_t>(y) * width_ + x] = copy.At(x, y);
}

int BoxOnScreen::CountOtherThan(COLORREF colour) const {
  return static_cast<int>(std::count_if(pixels_.begin(), pixels_.end(), [&](COLORREF c) { return c != colour; }));
}

std::string PreviewMismatch(const BoxOnScreen& box, const ExpectedPreview& expected) {
  struct Point {
    int x, y;
    COLORREF colour;
    int tolerance;
    const char* what;
  };
  std::vector<Point> points;
  const int w = expected.width, h = expected.height;
  const int t = expected.tolerance;
  const Quadrants& q = expected.colours;
  const int box_width = box.Width(), box_height = box.Height();
  if (w > 0 && h > 0) {
    // Inner points of each quadrant, away from the picture's colour edges.
    for (int fy : {1, 3, 5, 7}) {
      for (int fx : {1, 3, 5, 7}) {
        // Odd eighths keep clear of the middle and the outer edges. For an 80 x 40 picture, fx 3
        // and fy 7 give (30,35), and the expected colour is looked up at (3,7) on an 8 x 8 grid,
        // whatever the real size.
        const int x = w * fx / 8, y = h * fy / 8;
        points.push_back({x, y, QuadrantColour(q, 8, 8, fx, fy), t, "inside the picture"});
      }
    }
    // Its corner pixels: the extent of the drawn picture.
    points.push_back({0, 0, q.top_left, t, "the picture's top-left pixel"});
    points.push_back({w - 1, 0, q.top_right, t, "the picture's top-right pixel"});
    points.push_back({0, h - 1, q.bottom_left, t, "the picture's bottom-left pixel"});
    points.push_back({w - 1, h - 1, q.bottom_right, t, "the picture's bottom-right pixel"});
  }
  // The window's colour beyond the picture's right and bottom edges.
  for (int y : {0, h / 2, h - 1, box_height - 1}) {
    // The picture's columns end at w - 1, so w is the first one beyond. Tolerance is 0 even for a
    // JPEG, as this is not picture colour. With 0 x 0 expected, h - 1 is -1 and is dropped, and
    // the box's first column is checked instead.
    if (w < box_width && y >= 0) points.push_back({w, y, kSkyBlue, 0, "right of the picture"});
  }
  for (int x : {0, w / 2, w - 1, box_width - 1}) {
    if (h < box_height && x >= 0) points.push_back({x, h, kSkyBlue, 0, "below the picture"});
  }
  if (w < box_width && h < box_height) points.push_back({box_width - 1, box_height - 1, kSkyBlue, 0, "box corner"});

  std::string wrong;
  for (const Point& p : points) {
    // At() does not check its arguments, so a point outside the box must be dropped here.
    if (p.x < 0 || p.y < 0 || p.x >= box_width || p.y >= box_height) continue;
    const COLORREF seen = box.At(p.x, p.y);
    if (SameColour(seen, p.colour, p.tolerance)) continue;
    if (!wrong.empty()) wrong += "; ";
    char where[32];
    std::snprintf(where, sizeof where, "(%d,%d) ", p.x, p.y);
    wrong.append(where).append(p.what).append(": ").append(Rgb(seen)).append(" instead of ").append(Rgb(p.colour));
  }
  return wrong;
}

std::string WaitForPreview(HWND form, const ExpectedPreview& expected, const BoxPlace& place) {
  std::string wrong;
  WaitUntil([&] { return (wrong = PreviewMismatch(BoxOnScreen(form, place), expected)).empty(); }, kScreenPatience);
  return wrong;
}

std::string BoxDifference(const BoxOnScreen& box, const BoxOnScreen& expected) {
  // Equal sizes are needed below, where one pair of coordinates indexes both boxes.
  if (box.Width() != expected.Width() || box.Height() != expected.Height()) return "the boxes differ in size";
  int count = 0;
  std::string first;
  for (int y = 0; y < box.Height(); ++y) {
    for (int x = 0; x < box.Width(); ++x) {
      if (box.At(x, y) == expected.At(x, y)) continue;
      if (count++ == 0) {
        char where[32];
        std::snprintf(where, sizeof where, "(%d,%d) ", x, y);
        first = where + Rgb(box.At(x, y)) + " instead of " + Rgb(expected.At(x, y));
      }
    }
  }
  return count ? std::to_string(count) + " pixels differ, the first at " + first : "";
}

std::string WaitForBox(HWND form, const BoxOnScreen& expected) {
  std::string wrong;
  WaitUntil([&] { return (wrong = BoxDifference(BoxOnScreen(form), expected)).empty(); }, kScreenPatience);
  return wrong;
}

BoxOnScreen SettledBox(HWND form, const BoxOnScreen& before) {
  BoxOnScreen last = before;
  WaitUntil(
      [&] {
        BoxOnScreen now(form);
        // Two copies in a row must agree and differ from BEFORE: with A before, the tries A, B, C,
        // C settle at the fourth. After a timeout the latest copy is returned, which may still
        // equal BEFORE.
        const bool settled = !(now == before) && now == last;
        last = std::move(now);
        return settled;
      },
      kScreenPatience, 100);
  return last;
}

}  // namespace wine_test
