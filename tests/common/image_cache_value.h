// The data of the "TranscodedImageCache" registry value, in which Windows
// notes the original of a converted desktop picture, written byte by byte.
#pragma once

#include <string_view>

#include "common/bytes.h"

namespace test_files {

// A 24-byte header (the bytes 1 to 24: none is zero, so a reader that starts
// in the wrong place gets other text, not none), then TEXT as UTF-16LE,
// exactly as given (a caller writes the NUL character that ends a path, or
// leaves it out), then AFTER.
Bytes ImageCacheValue(std::u16string_view text, const Bytes& after = {});

}  // namespace test_files
