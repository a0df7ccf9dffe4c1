#include "platform/bitmap_reader.h"

#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/texts.h"

namespace platform {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

[[noreturn]] void Invalid() { throw EInvalidGraphic(texts::kInvalidBitmap); }
[[noreturn]] void ShortRead() { throw EReadError(texts::kStreamReadError); }

// Reads little-endian values from the file, failing at its end.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  const std::uint8_t* Take(std::size_t count) {
    if (count > size_ - pos_) ShortRead();
    const std::uint8_t* at = data_ + pos_;
    pos_ += count;
    return at;
  }
  std::uint16_t U16() {
    const std::uint8_t* p = Take(2);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
  }
  std::uint32_t U32() {
    const std::uint8_t* p = Take(4);
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }
  std::size_t Position() const { return pos_; }
  std::size_t Size() const { return size_; }
  void Seek(std::size_t pos) { pos_ = pos; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

void CheckPictureSize(std::int64_t width, std::int64_t height) {
  if (width < 0) width = -width;
  if (height < 0) height = -height;
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPicturePixels) {
    throw EInvalidGraphic(FormatText(texts::kPictureTooLarge, std::to_string(width) + " × " + std::to_string(height)));
  }
}

std::optional<DeviceIndependentBitmap> ReadBitmapFile(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return std::nullopt;
  Reader file(data, size);

  const std::uint8_t* magic = file.Take(2);
  if (magic[0] != 'B' || magic[1] != 'M') {
    file.Take(kFileHeaderSize - 2);  // a header too short is a read error first
    Invalid();
  }
  file.Take(8);  // file size and reserved words: not relied on
  const std::uint32_t pixelOffset = file.U32();

  const std::uint32_t headerSize = file.U32();
  std::int64_t width, height;
  std::uint16_t planes, bitCount;
  std::uint32_t compression = kRgb, colorsUsed = 0;
  std::uint32_t imageSize = 0;
  const bool core = headerSize == kCoreHeaderSize;
  if (core) {
    width = file.U16();
    height = file.U16();
    planes = file.U16();
    bitCount = file.U16();
  } else if (headerSize >= kInfoHeaderSize) {
    width = static_cast<std::int32_t>(file.U32());
    height = static_cast<std::int32_t>(file.U32());
    planes = file.U16();
    bitCount = file.U16();
    compression = file.U32();
    imageSize = file.U32();
    file.Take(8);  // resolution
    colorsUsed = file.U32();
    file.Take(4);  // important colours
  } else {
    file.Take(headerSize > 4 ? headerSize - 4 : 0);
    Invalid();
  }
  if (planes != 1) Invalid();

  // Bit-field masks stand inside a longer header, or after a 40-byte one.
  std::uint32_t masks[3] = {};
  const bool bitFields = compression == kBitFields || compression == kAlphaBitFields;
  if (bitFields) {
    for (auto& mask : masks) mask = file.U32();
    // The alpha mask: inside a header of 56 bytes or more, else after the others.
    if (compression == kAlphaBitFields && headerSize < kInfoHeaderSize + 16) file.Take(4);
  }
  if (!core) {
    const std::size_t headerEnd = kFileHeaderSize + static_cast<std::size_t>(headerSize);
    if (file.Position() < headerEnd) {
      if (headerEnd > size) ShortRead();
      file.Seek(headerEnd);
    }
  }

  switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: Invalid();
  }
  if (compression == kRle8 && bitCount != 8) Invalid();
  if (compression == kRle4 && bitCount != 4) Invalid();
  if (bitFields && bitCount != 16 && bitCount != 32) Invalid();
  if (compression != kRgb && compression != kRle8 && compression != kRle4 && !bitFields) Invalid();
  if (width <= 0 || height == 0 || height == INT32_MIN) Invalid();
  // Compressed pictures are stored bottom-up only.
  if (height < 0 && compression != kRgb && !bitFields) Invalid();
  CheckPictureSize(width, height);

  std::uint32_t colors = 0;
  if (bitCount <= 8) {
    colors = colorsUsed ? colorsUsed : 1u << bitCount;
    if (colors > (1u << bitCount)) Invalid();
  }
  const std::size_t entrySize = core ? 3 : 4;
  const std::uint8_t* table = file.Take(colors * entrySize);
  // A palette of an info header with more than 8 bits per pixel is only an
  // optimisation hint; it is not carried over.

  DeviceIndependentBitmap dib;
  dib.width = static_cast<int>(width);
  dib.height = static_cast<int>(height);
  dib.bitCount = bitCount;
  dib.compression = compression == kAlphaBitFields ? kBitFields : compression;
  dib.info.reserve(kInfoHeaderSize + 12 + colors * 4);
  Put32(dib.info, kInfoHeaderSize);
  Put32(dib.info, static_cast<std::uint32_t>(dib.width));
  Put32(dib.info, static_cast<std::uint32_t>(dib.height));
  Put16(dib.info, 1);
  Put16(dib.info, bitCount);
  Put32(dib.info, dib.compression);
  const std::size_t infoSizeImageAt = dib.info.size();
  Put32(dib.info, 0);  // image size, set below
  Put32(dib.info, 0);
  Put32(dib.info, 0);
  Put32(dib.info, colors);
  Put32(dib.info, 0);
  if (bitFields) {
    for (auto mask : masks) Put32(dib.info, mask);
  }
  for (std::uint32_t i = 0; i < colors; ++i) {
    const std::uint8_t* entry = table + i * entrySize;
    dib.info.insert(dib.info.end(), {entry[0], entry[1], entry[2], 0});
  }

  // Pixels start where the file header says, when that lies after the
  // headers and inside the file; otherwise right after the colour table.
  if (pixelOffset >= file.Position() && pixelOffset < size) file.Seek(pixelOffset);

  const std::uint64_t absHeight = static_cast<std::uint64_t>(height < 0 ? -height : height);
  std::uint64_t needed;
  if (compression == kRle8 || compression == kRle4) {
    const std::size_t rest = size - file.Position();
    needed = imageSize ? imageSize : rest;
    if (needed == 0) ShortRead();
  } else {
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    needed = stride * absHeight;
  }
  if (needed > size - file.Position()) ShortRead();
  dib.bitsSize = static_cast<std::size_t>(needed);
  dib.bits = file.Take(dib.bitsSize);
  const auto sizeImage = static_cast<std::uint32_t>(dib.bitsSize);
  std::memcpy(dib.info.data() + infoSizeImageAt, &sizeImage, 4);  // the info is little-endian, as is the host
  return dib;
}

}  // namespace platform
