// Which pixels of a picture the system's stretch keeps when it drops or
// repeats pixels (COLORONCOLOR), asked of the system itself: the box's
// pixels can then be taken from a picture's rows as they are decoded, and
// come out as the stretch of the whole picture would make them.
#pragma once

#include <windows.h>

#include <vector>

namespace platform {

struct StretchPicks {
  std::vector<int> columns;  // for each target column, left to right, its source column
  std::vector<int> rows;     // for each target row, top to bottom, its source row
};

// The two calls of the system that the picks rely on, SelectObject and
// StretchDIBits as they stand, or others in a test that makes one fail.
struct StretchCalls {
  HGDIOBJ(WINAPI* select)(HDC, HGDIOBJ) = SelectObject;
  int(WINAPI* stretch)(HDC, int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*, UINT,
                       DWORD) = StretchDIBits;
};

// The picks of a stretch of a top-down SOURCE_WIDTH x SOURCE_HEIGHT picture
// into a TARGET_WIDTH x TARGET_HEIGHT rectangle of a bitmap, in
// COLORONCOLOR mode, found by two stretches of one row and one column whose
// pixels hold their own numbers. The sides must be 1 to 65535 pixels (as
// a JPEG's are) for the numbers to fit a pixel's colour. Raises what
// BitmapCreationFailed raises when the system cannot make the bitmaps, or
// when the selection of a bitmap or a stretch fails: a box filled from
// picks the system never made would look right in its first row and column
// and be wrong everywhere else. A pick outside the picture, which no
// working stretch makes, raises the same for no code.
StretchPicks PickedPixels(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                          const StretchCalls& calls = {});

}  // namespace platform
