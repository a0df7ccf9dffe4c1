// libFuzzer target for the bitmap reader: any bytes either give a
// description whose every part lies inside the input and agrees with itself,
// or raise one of the reader's two error kinds. Anything else (a sanitizer
// report, another exception, a failed check) ends the run as a finding.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "check.h"
#include "platform/formats/bitmap_reader.h"
#include "platform/formats/picture_size.h"
#include "platform/system/errors.h"

namespace {

using fuzz::Check;
using fuzz::Fail;

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;
constexpr std::size_t kInfoHeaderSize = 40;

std::uint32_t InfoU32(const platform::DeviceIndependentBitmap& dib, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, dib.info.data() + at, 4);
  return value;
}

std::uint16_t InfoU16(const platform::DeviceIndependentBitmap& dib, std::size_t at) {
  std::uint16_t value;
  std::memcpy(&value, dib.info.data() + at, 2);
  return value;
}

// Reads every byte of a span so that AddressSanitizer checks it all, and
// keeps the compiler from dropping the reads.
void Touch(const std::uint8_t* data, std::size_t size) {
  volatile std::uint8_t sink = 0;
  for (std::size_t i = 0; i < size; ++i) sink = sink ^ data[i];
  (void)sink;
}

void CheckBitmap(const platform::DeviceIndependentBitmap& dib, const std::uint8_t* data, std::size_t size) {
  // The pixels lie inside the input.
  Check(dib.bits != nullptr, "no pixel data");
  Check(dib.bits >= data && dib.bits <= data + size, "pixel data starts outside the input");
  Check(dib.bitsSize > 0, "empty pixel data");
  Check(dib.bitsSize <= static_cast<std::size_t>(data + size - dib.bits), "pixel data ends outside the input");
  Touch(dib.bits, dib.bitsSize);

  // The picture's size and form are ones the system can take.
  Check(dib.width > 0, "width not positive");
  Check(dib.height != 0, "height zero");
  const std::uint64_t abs_height = dib.height < 0 ? -static_cast<std::int64_t>(dib.height) : dib.height;
  Check(static_cast<std::uint64_t>(dib.width) * abs_height <= platform::kMaxPicturePixels,
        "picture above the pixel limit");
  switch (dib.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      Fail("unknown bit count");
  }
  switch (dib.compression) {
    case kRgb:
      break;
    case kRle8:
      Check(dib.bitCount == 8 && dib.height > 0, "RLE8 with a wrong bit count or top-down");
      break;
    case kRle4:
      Check(dib.bitCount == 4 && dib.height > 0, "RLE4 with a wrong bit count or top-down");
      break;
    case kBitFields:
      Check(dib.bitCount == 16 || dib.bitCount == 32, "bit fields with a wrong bit count");
      break;
    default:
      Fail("unknown compression");
  }
  if (dib.compression == kRgb || dib.compression == kBitFields) {
    const std::uint64_t stride = (static_cast<std::uint64_t>(dib.width) * dib.bitCount + 31) / 32 * 4;
    Check(dib.bitsSize == stride * abs_height, "pixel data size differs from the rows' size");
  }

  // The info block: a 40-byte header that repeats the above, the masks of a
  // bit-field picture, then a colour table no longer than the bit count allows.
  const std::size_t masks = dib.compression == kBitFields ? 12 : 0;
  Check(dib.info.size() >= kInfoHeaderSize + masks, "info block shorter than its header");
  Touch(dib.info.data(), dib.info.size());
  Check(InfoU32(dib, 0) == kInfoHeaderSize, "info header size");
  Check(static_cast<std::int32_t>(InfoU32(dib, 4)) == dib.width, "info width");
  Check(static_cast<std::int32_t>(InfoU32(dib, 8)) == dib.height, "info height");
  Check(InfoU16(dib, 12) == 1, "info planes");
  Check(InfoU16(dib, 14) == dib.bitCount, "info bit count");
  Check(InfoU32(dib, 16) == dib.compression, "info compression");
  Check(InfoU32(dib, 20) == dib.bitsSize, "info image size");
  const std::uint32_t colours = InfoU32(dib, 32);
  Check(dib.info.size() == kInfoHeaderSize + masks + std::size_t{colours} * 4,
        "info block size differs from its colour count");
  if (dib.bitCount <= 8) {
    Check(colours >= 1 && colours <= (1u << dib.bitCount), "colour count outside 1..2^bits");
  } else {
    Check(colours == 0, "colour table on a picture without a palette");
  }
  for (std::uint32_t i = 0; i < colours; ++i) {
    Check(dib.info[kInfoHeaderSize + masks + i * 4 + 3] == 0, "colour table entry with a non-zero reserved byte");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto dib = platform::ReadBitmapFile(data, size);
    if (!dib) {
      Check(size == 0, "no picture from a non-empty file");
      return 0;
    }
    CheckBitmap(*dib, data, size);
  } catch (const platform::EInvalidGraphic& error) {
    Check(!error.Message().empty(), "EInvalidGraphic without a message");
  } catch (const platform::EReadError& error) {
    Check(!error.Message().empty(), "EReadError without a message");
  }
  return 0;
}
