// A bitmap file as the preview box holds it.
#pragma once

#include "platform/loading/whole_file.h"
#include "platform/pictures/graphic.h"

namespace platform {

// Reads FILE (bitmap_loading.h), converting pixels that the system cannot
// draw as stored (bitmap_conversion.h). Raises what those raise.
std::unique_ptr<TGraphic> MakeBitmapPicture(PictureFile& file, int displayBits);

}  // namespace platform
