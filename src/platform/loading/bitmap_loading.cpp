#include "platform/loading/bitmap_loading.h"

#include <algorithm>
#include <cstring>

#include "platform/drawing/pixel_store.h"
#include "platform/system/errors.h"
#include "platform/system/texts.h"

namespace platform {
namespace {

// How much of a bitmap file is read first for its headers and colour table.
constexpr std::size_t kBitmapHeadBytes = 64 * 1024;

// Bitmap files whose rows the system draws as they stand in the file.
bool DrawnAsStored(const DeviceIndependentBitmap& dib) {
  constexpr std::uint32_t kRgb = 0;
  return dib.compression == kRgb && dib.bitCount != 16;
}

// The pixels of DIB into a pixel store: what HEAD holds of them, then the
// rest read from FILE at its place.
MemoryBlock ReadStoredPixels(PictureFile& file, const MemoryBlock& head, const DeviceIndependentBitmap& dib) {
  MemoryBlock pixels = NewPixels(dib.bitsSize);
  std::size_t done = 0;
  if (dib.bitsOffset < head.Size() && dib.bitsSize > 0) {
    done = std::min(head.Size() - dib.bitsOffset, dib.bitsSize);
    std::memcpy(pixels.Data(), head.Data() + dib.bitsOffset, done);
  }
  if (done < dib.bitsSize) {
    file.Seek(dib.bitsOffset + done);
    // A file that shrank since its size was read ends inside the pixels.
    if (file.Read(pixels.Data() + done, dib.bitsSize - done) != dib.bitsSize - done) {
      throw EReadError(texts::kStreamReadError, 0);
    }
  }
  return pixels;
}

}  // namespace

LoadedBitmap LoadBitmap(PictureFile& file) {
  LoadedBitmap loaded;
  const auto size = static_cast<std::size_t>(file.Size());
  if (size == 0) return loaded;

  // The headers and colour table from the file's start; the pixels, when
  // the system draws them as stored, go from the file straight into the
  // pixel store, without a copy of the whole file in between.
  MemoryBlock bytes = ReadBytes(file, std::min(size, kBitmapHeadBytes));
  loaded.dib = ReadBitmapHeaders(bytes.Data(), bytes.Size(), size);
  if (loaded.dib && DrawnAsStored(*loaded.dib)) {
    loaded.pixels = ReadStoredPixels(file, bytes, *loaded.dib);
    loaded.dib->bits = loaded.pixels.Data();
    return loaded;
  }
  if (!loaded.dib || loaded.dib->bitsOffset + loaded.dib->bitsSize > bytes.Size()) {
    // Long headers, or pixels to convert that lie past the first bytes: the
    // first bytes go before the whole file comes.
    bytes = MemoryBlock();
    file.Seek(0);
    bytes = ReadBytes(file, size);
    loaded.dib = ReadBitmapFile(bytes.Data(), bytes.Size());
    if (!loaded.dib) return loaded;  // the file shrank to nothing meanwhile
  }
  loaded.dib->bits = bytes.Data() + loaded.dib->bitsOffset;
  if (DrawnAsStored(*loaded.dib)) {
    // Headers too long for the first read, pixels as stored: only the
    // pixels are kept, and the file's bytes go as the load returns.
    loaded.pixels = NewPixels(loaded.dib->bitsSize);
    std::memcpy(loaded.pixels.Data(), loaded.dib->bits, loaded.dib->bitsSize);
    loaded.dib->bits = loaded.pixels.Data();
    return loaded;
  }
  loaded.bytes = std::move(bytes);
  return loaded;
}

}  // namespace platform
