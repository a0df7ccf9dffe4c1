// How a bitmap file's pixels get into memory: its headers and colour table
// from a first read of the file's start, then the pixels, which the system
// draws as stored, straight from the file into a pixel store; other pixels,
// which the system converts, with the whole file.
#pragma once

#include <optional>

#include "platform/formats/bitmap_reader.h"
#include "platform/loading/whole_file.h"
#include "platform/system/memory_block.h"

namespace platform {

struct LoadedBitmap {
  // The headers; BITS points into PIXELS or BYTES. Nothing for a file of 0
  // bytes (an empty picture).
  std::optional<DeviceIndependentBitmap> dib;
  // The pixels as the file stores them, when the system draws them so: the
  // picture needs nothing else.
  MemoryBlock pixels;
  // Otherwise the file's bytes, whose pixels the system is to convert
  // (bitmap_conversion.h).
  MemoryBlock bytes;
};

// Reads FILE. Raises what ReadBitmapHeaders and ReadBitmapFile raise, what
// PictureFile raises, EReadError for a file that shrank into its pixels
// meanwhile, what NewPixels raises, and SystemOutOfMemory when the system
// has no memory for the file's bytes.
LoadedBitmap LoadBitmap(PictureFile& file);

}  // namespace platform
