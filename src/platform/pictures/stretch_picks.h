// Which pixels of a picture the system's stretch keeps when it drops or
// repeats pixels (COLORONCOLOR), asked of the system itself: the box's
// pixels can then be taken from a picture's rows as they are decoded, and
// come out as the stretch of the whole picture would make them.
#pragma once

#include <vector>

namespace platform {

struct StretchPicks {
  std::vector<int> columns;  // for each target column, left to right, its source column
  std::vector<int> rows;     // for each target row, top to bottom, its source row
};

// The picks of a stretch of a top-down SOURCE_WIDTH x SOURCE_HEIGHT picture
// into a TARGET_WIDTH x TARGET_HEIGHT rectangle of a bitmap, in
// COLORONCOLOR mode, found by two stretches of one row and one column whose
// pixels hold their own numbers. The sides must be 1 to 65535 pixels (as
// a JPEG's are) for the numbers to fit a pixel's colour. Raises what
// BitmapCreationFailed raises when the system cannot make the bitmaps.
StretchPicks PickedPixels(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

}  // namespace platform
