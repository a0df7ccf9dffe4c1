#include "platform/pictures/bitmap_loading.h"

#include <algorithm>

#include "platform/pictures/pixel_store.h"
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
PooledBlock ReadStoredPixels(PictureFile& file, const PooledBlock& head, const DeviceIndependentBitmap& dib,
                             PictureMemory& memory) {
  PooledBlock pixels = TakePixels(memory, dib.bitsSize);
  std::size_t done = 0;
  if (dib.bitsOffset < head.Used()) {
    done = std::min(head.Used() - dib.bitsOffset, dib.bitsSize);
    pixels.Write(0, head.Data() + dib.bitsOffset, done);
  }
  if (done < dib.bitsSize) {
    file.Seek(dib.bitsOffset + done);
    // A file that shrank since its size was read ends inside the pixels.
    if (file.ReadInto(pixels, done, dib.bitsSize - done) != dib.bitsSize - done) {
      throw EReadError(texts::kStreamReadError, 0);
    }
  }
  pixels.Settle();
  return pixels;
}

}  // namespace

LoadedBitmap LoadBitmap(PictureFile& file, PictureMemory& memory) {
  LoadedBitmap loaded;
  const auto size = static_cast<std::size_t>(file.Size());
  if (size == 0) return loaded;

  // The headers and colour table from the file's start; the pixels, when
  // the system draws them as stored, go from the file straight into the
  // pixel store, without a copy of the whole file in between.
  PooledBlock bytes = memory.Take(MemoryUse::File, std::min(size, kBitmapHeadBytes));
  bytes.SetUsed(file.ReadInto(bytes, 0, bytes.Used()));
  bytes.Settle();
  loaded.dib = ReadBitmapHeaders(bytes.Data(), bytes.Used(), size);
  if (loaded.dib && DrawnAsStored(*loaded.dib)) {
    loaded.pixels = ReadStoredPixels(file, bytes, *loaded.dib, memory);
    loaded.dib->bits = loaded.pixels.Data();
    return loaded;
  }
  if (!loaded.dib || loaded.dib->bitsOffset + loaded.dib->bitsSize > bytes.Used()) {
    // Long headers, or pixels to convert that lie past the first bytes.
    bytes = PooledBlock();
    file.Seek(0);
    bytes = memory.Take(MemoryUse::File, size);
    bytes.SetUsed(file.ReadInto(bytes, 0, size));
    bytes.Settle();
    loaded.dib = ReadBitmapFile(bytes.Data(), bytes.Used());
    if (!loaded.dib) return loaded;  // the file shrank to nothing meanwhile
  }
  loaded.dib->bits = bytes.Data() + loaded.dib->bitsOffset;
  if (DrawnAsStored(*loaded.dib)) {
    // Headers too long for the first read, pixels as stored: only the
    // pixels are kept, and the file's bytes go back to the pool.
    loaded.pixels = TakePixels(memory, loaded.dib->bitsSize);
    loaded.pixels.Write(0, loaded.dib->bits, loaded.dib->bitsSize);
    loaded.pixels.Settle();
    loaded.dib->bits = loaded.pixels.Data();
    return loaded;
  }
  loaded.bytes = std::move(bytes);
  return loaded;
}

}  // namespace platform
