// Where a picture goes in the preview box: scaled to fit with its aspect
// ratio kept, at the box's top-left corner.
#pragma once

#include <limits>

namespace platform {

// The ratio is divided in extended precision, stored as a double, and the
// sizes are worked out from it in extended precision again. Plain double
// arithmetic gives other sizes for many ratios (800 x 480 would come out
// 180 x 108 instead of 180 x 107), so a compiler without the x87 format must
// not build this.
static_assert(std::numeric_limits<long double>::digits == 64,
              "fitting needs long double with a 64-bit mantissa (x87 extended precision)");

struct FittedSize {
  int width;
  int height;
};

// The drawn size of a w x h picture in a W x H box. An empty picture (either
// side 0 or less) gets the whole box, in which nothing of it is drawn.
FittedSize FitPicture(int w, int h, int boxWidth, int boxHeight);

}  // namespace platform
