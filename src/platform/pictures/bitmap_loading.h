// How a bitmap file's pixels get into the preview's memory: its headers and
// colour table from a first read of the file's start, then the pixels, which
// the system draws as stored, straight from the file into a pixel store;
// other pixels, which the system converts, with the whole file.
#pragma once

#include "platform/formats/bitmap_reader.h"
#include "platform/pictures/picture_memory.h"
#include "platform/pictures/whole_file.h"

namespace platform {

struct LoadedBitmap {
  // The headers; BITS points into PIXELS or BYTES. Nothing for a file of 0
  // bytes (an empty picture).
  std::optional<DeviceIndependentBitmap> dib;
  // The pixels as the file stores them, when the system draws them so
  // (Settle()d): the picture needs nothing else.
  PooledBlock pixels;
  // Otherwise the file's bytes (Settle()d), whose pixels the system is to
  // convert (bitmap_conversion.h).
  PooledBlock bytes;
};

// Reads FILE into MEMORY. Raises what ReadBitmapHeaders and ReadBitmapFile
// raise, what PictureFile raises, EReadError for a file that shrank into its
// pixels meanwhile, and what TakePixels raises.
LoadedBitmap LoadBitmap(PictureFile& file, PictureMemory& memory);

}  // namespace platform
