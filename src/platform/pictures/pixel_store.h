// A picture's pixels as the preview keeps them: the block of the preview's
// memory they are made in, and their description for the drawing calls.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pictures/device_bitmap.h"
#include "platform/pictures/memory_block.h"
#include "platform/pictures/picture_memory.h"

namespace platform {

// A picture's pixels and their description, kept for drawing.
struct StoredPixels {
  std::vector<std::uint8_t> info;  // header and colour table
  const void* bits = nullptr;
  int width = 0, height = 0, bitCount = 0;

  PixelView View() const { return {reinterpret_cast<const BITMAPINFO*>(info.data()), bits, width, height, bitCount}; }
};

// A pixel store of SIZE bytes. The system's lack of memory for it is the
// error of a bitmap the system cannot make: EOSError with the code that the
// system gave when it refused the memory (never one left by a later call).
PooledBlock TakePixels(PictureMemory& memory, std::size_t size);
// A pixel store of SIZE bytes of the picture's own, outside the pool.
// Raises as TakePixels.
MemoryBlock NewPixels(std::size_t size);

}  // namespace platform
