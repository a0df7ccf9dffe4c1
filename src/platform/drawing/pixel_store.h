// A picture's pixels as drawing keeps them: their description for the
// drawing calls, and the memory a picture of its own holds them in.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/drawing/device_bitmap.h"
#include "platform/system/memory_block.h"

namespace platform {

// A picture's pixels and their description, kept for drawing.
struct StoredPixels {
  std::vector<std::uint8_t> info;  // header and colour table
  const void* bits = nullptr;
  int width = 0, height = 0, bitCount = 0;

  PixelView View() const { return {reinterpret_cast<const BITMAPINFO*>(info.data()), bits, width, height, bitCount}; }
};

// A pixel store of SIZE bytes, the picture's own. The system's lack of
// memory for it is the error of a bitmap the system cannot make: EOSError
// with the code that the system gave when it refused the memory (never one
// left by a later call).
MemoryBlock NewPixels(std::size_t size);

}  // namespace platform
