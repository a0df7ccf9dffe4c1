// The header of a placeable Windows metafile: the only kind of Windows
// metafile that says how large its picture is. Reads bytes only; making the
// system's metafile of them is the metafile picture's (metafile_picture.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

struct PlaceableMetafile {
  std::size_t recordsOffset = 0;  // where the metafile's own records begin
  // The picture's size in hundredths of a millimetre (its bounding box over
  // its units per inch, times 2540, rounded as MulDiv rounds).
  int widthHimetric = 0;
  int heightHimetric = 0;
};

// Raises EInvalidGraphic (the invalid metafile text) when FILE is not longer
// than the 22-byte placeable header, does not begin with its key, or gives 0
// units per inch.
PlaceableMetafile ReadPlaceableHeader(std::span<const std::uint8_t> file);

}  // namespace platform
