// The largest picture the program holds, for every kind of picture file.
#pragma once

#include <cstdint>

namespace platform {

// Pictures above this many pixels are refused before memory is set aside
// for them: 134 million pixels, more than four times an 8K picture.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 27;

// Raises the error for a picture too large to hold, if it is one: EInvalidGraphic
// naming its width and height. A negative side counts by its length.
void CheckPictureSize(std::int64_t width, std::int64_t height);

}  // namespace platform
