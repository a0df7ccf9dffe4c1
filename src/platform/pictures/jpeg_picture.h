// A JPEG file as the preview box holds it: its header read at once, its
// pixels decoded when it is first drawn.
#pragma once

#include "platform/pictures/graphic.h"
#include "platform/system/memory_block.h"

namespace platform {

// FILE holds the file's bytes, which the picture keeps, so that it can
// decode them again for a box of another size. Raises what ReadJpegHeader
// and CheckPictureSize raise; an empty file fails when first drawn.
std::unique_ptr<TGraphic> MakeJpegPicture(MemoryBlock file, int displayBits);

}  // namespace platform
