#include "platform/formats/bitmap_reader.h"

#include <cstring>
#include <string>

#include "platform/formats/picture_size.h"
#include "platform/system/errors.h"
#include "platform/system/texts.h"

namespace platform {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

[[noreturn]] void Invalid() { throw EInvalidGraphic(texts::kInvalidBitmap); }
[[noreturn]] void ShortRead() { throw EReadError(texts::kStreamReadError, 0); }

// Raised inside the reader when the headers go on past the bytes at hand.
struct MoreBytesNeeded {};

// Reads little-endian values from the first AVAILABLE bytes of a file of SIZE
// bytes, failing at the file's end.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t available, std::size_t size)
      : data_(data), available_(available), size_(size) {}

  const std::uint8_t* Take(std::size_t count) {
    if (count > size_ - pos_) ShortRead();
    if (pos_ > available_ || count > available_ - pos_) throw MoreBytesNeeded{};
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
  std::size_t available_;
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

// What the file header and the info (or core) header say, as read.
struct BitmapHeaders {
  std::uint32_t pixelOffset = 0;
  std::uint32_t headerSize = 0;
  bool core = false;  // a 12-byte core header: 16-bit sizes, 3-byte colour entries
  std::int64_t width = 0, height = 0;
  std::uint16_t planes = 0, bitCount = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t imageSize = 0;
  std::uint32_t colorsUsed = 0;
  std::uint32_t masks[3] = {};  // red, green, blue of a bit-field bitmap

  bool BitFields() const { return compression == kBitFields || compression == kAlphaBitFields; }
  std::size_t ColourEntrySize() const { return core ? 3 : 4; }
};

// Parse: the file header, the info header and the bit-field masks, leaving
// the reader at the colour table. A header of an unknown size and a picture
// of more than one plane are refused as soon as they are read, before the
// masks: a file that ends in the masks of such a header is invalid, not short.
BitmapHeaders ParseHeaders(Reader& file) {
  BitmapHeaders headers;
  const std::uint8_t* magic = file.Take(2);
  if (magic[0] != 'B' || magic[1] != 'M') {
    file.Take(kFileHeaderSize - 2);  // a header too short is a read error first
    Invalid();
  }
  file.Take(8);  // file size and reserved words: not relied on
  headers.pixelOffset = file.U32();

  headers.headerSize = file.U32();
  headers.core = headers.headerSize == kCoreHeaderSize;
  if (headers.core) {
    headers.width = file.U16();
    headers.height = file.U16();
    headers.planes = file.U16();
    headers.bitCount = file.U16();
  } else if (headers.headerSize >= kInfoHeaderSize) {
    headers.width = static_cast<std::int32_t>(file.U32());
    headers.height = static_cast<std::int32_t>(file.U32());
    headers.planes = file.U16();
    headers.bitCount = file.U16();
    headers.compression = file.U32();
    headers.imageSize = file.U32();
    file.Take(8);  // resolution
    headers.colorsUsed = file.U32();
    file.Take(4);  // important colours
  } else {
    file.Take(headers.headerSize > 4 ? headers.headerSize - 4 : 0);
    Invalid();
  }
  if (headers.planes != 1) Invalid();

  // Bit-field masks stand inside a longer header, or after a 40-byte one.
  if (headers.BitFields()) {
    for (auto& mask : headers.masks) mask = file.U32();
    // The alpha mask: inside a header of 56 bytes or more, else after the others.
    if (headers.compression == kAlphaBitFields && headers.headerSize < kInfoHeaderSize + 16) file.Take(4);
  }
  if (!headers.core) {
    const std::size_t headerEnd = kFileHeaderSize + static_cast<std::size_t>(headers.headerSize);
    if (file.Position() < headerEnd) {
      if (headerEnd > file.Size()) ShortRead();
      file.Seek(headerEnd);
    }
  }
  return headers;
}

// Check: the depth, the compression and the size are ones the program shows.
void CheckHeaders(const BitmapHeaders& headers) {
  const std::uint16_t bitCount = headers.bitCount;
  const std::uint32_t compression = headers.compression;
  switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      Invalid();
  }
  if (compression == kRle8 && bitCount != 8) Invalid();
  if (compression == kRle4 && bitCount != 4) Invalid();
  if (headers.BitFields() && bitCount != 16 && bitCount != 32) Invalid();
  if (compression != kRgb && compression != kRle8 && compression != kRle4 && !headers.BitFields()) Invalid();
  if (headers.width <= 0 || headers.height == 0 || headers.height == INT32_MIN) Invalid();
  // Compressed pictures are stored bottom-up only.
  if (headers.height < 0 && compression != kRgb && !headers.BitFields()) Invalid();
  CheckPictureSize(headers.width, headers.height);
}

// The entries of the colour table: all the depth allows unless the header
// names fewer, never more. A palette of an info header with more than 8 bits
// per pixel is only an optimisation hint; it is not carried over.
std::uint32_t ColourCount(const BitmapHeaders& headers) {
  if (headers.bitCount > 8) return 0;
  const std::uint32_t colors = headers.colorsUsed ? headers.colorsUsed : 1u << headers.bitCount;
  if (colors > (1u << headers.bitCount)) Invalid();
  return colors;
}

// Build: the description the system's bitmap calls take, a 40-byte info
// header whatever the file had, the masks, then the colour table as 4-byte
// entries. The image size is left 0 for LocatePixels.
DeviceIndependentBitmap BuildDescription(const BitmapHeaders& headers, const std::uint8_t* table,
                                         std::uint32_t colors) {
  DeviceIndependentBitmap dib;
  dib.width = static_cast<int>(headers.width);
  dib.height = static_cast<int>(headers.height);
  dib.bitCount = headers.bitCount;
  dib.compression = headers.compression == kAlphaBitFields ? kBitFields : headers.compression;
  dib.info.reserve(kInfoHeaderSize + 12 + colors * 4);
  Put32(dib.info, kInfoHeaderSize);
  Put32(dib.info, static_cast<std::uint32_t>(dib.width));
  Put32(dib.info, static_cast<std::uint32_t>(dib.height));
  Put16(dib.info, 1);
  Put16(dib.info, headers.bitCount);
  Put32(dib.info, dib.compression);
  Put32(dib.info, 0);  // image size
  Put32(dib.info, 0);
  Put32(dib.info, 0);
  Put32(dib.info, colors);
  Put32(dib.info, 0);
  if (headers.BitFields()) {
    for (auto mask : headers.masks) Put32(dib.info, mask);
  }
  const std::size_t entrySize = headers.ColourEntrySize();
  for (std::uint32_t i = 0; i < colors; ++i) {
    const std::uint8_t* entry = table + i * entrySize;
    dib.info.insert(dib.info.end(), {entry[0], entry[1], entry[2], 0});
  }
  return dib;
}

// Locate: where the pixel data starts and how many bytes it takes, checked
// against the end of the file; the size goes into the description too.
void LocatePixels(Reader& file, const BitmapHeaders& headers, DeviceIndependentBitmap& dib) {
  // Pixels start where the file header says, when that lies after the
  // headers and inside the file; otherwise right after the colour table.
  const std::size_t size = file.Size();
  if (headers.pixelOffset >= file.Position() && headers.pixelOffset < size) file.Seek(headers.pixelOffset);

  const std::uint64_t absHeight = static_cast<std::uint64_t>(headers.height < 0 ? -headers.height : headers.height);
  std::uint64_t needed;
  if (headers.compression == kRle8 || headers.compression == kRle4) {
    const std::size_t rest = size - file.Position();
    needed = headers.imageSize ? headers.imageSize : rest;
    if (needed == 0) ShortRead();
  } else {
    const std::uint64_t stride = ((static_cast<std::uint64_t>(headers.width) * headers.bitCount + 31) / 32) * 4;
    needed = stride * absHeight;
  }
  if (needed > size - file.Position()) ShortRead();
  dib.bitsSize = static_cast<std::size_t>(needed);
  dib.bitsOffset = file.Position();
  const auto sizeImage = static_cast<std::uint32_t>(dib.bitsSize);
  constexpr std::size_t kSizeImageAt = 20;                     // biSizeImage in the 40-byte info header
  std::memcpy(dib.info.data() + kSizeImageAt, &sizeImage, 4);  // the info is little-endian, as is the host
}

}  // namespace

std::optional<DeviceIndependentBitmap> ReadBitmapHeaders(const std::uint8_t* head, std::size_t available,
                                                         std::size_t fileSize) {
  try {
    Reader file(head, available, fileSize);
    const BitmapHeaders headers = ParseHeaders(file);
    CheckHeaders(headers);
    const std::uint32_t colors = ColourCount(headers);
    const std::uint8_t* table = file.Take(colors * headers.ColourEntrySize());
    DeviceIndependentBitmap dib = BuildDescription(headers, table, colors);
    LocatePixels(file, headers, dib);
    return dib;
  } catch (const MoreBytesNeeded&) {
    return std::nullopt;
  }
}

std::optional<DeviceIndependentBitmap> ReadBitmapFile(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return std::nullopt;
  auto dib = ReadBitmapHeaders(data, size, size);  // all bytes at hand: never short of more
  dib->bits = data + dib->bitsOffset;
  return dib;
}

}  // namespace platform
