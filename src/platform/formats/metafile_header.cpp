#include "platform/formats/metafile_header.h"

#include "platform/system/errors.h"
#include "platform/system/texts.h"

namespace platform {
namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;

// VALUE * 2540 / UNITS (UNITS > 0) rounded to the nearest whole number,
// halves away from zero, as MulDiv rounds.
int ToHimetric(int value, int units) {
  const long long product = static_cast<long long>(value) * 2540;
  return static_cast<int>((product < 0 ? product - units / 2 : product + units / 2) / units);
}

}  // namespace

PlaceableMetafile ReadPlaceableHeader(std::span<const std::uint8_t> file) {
  // Key, handle, bounding box (left, top, right, bottom as signed 16-bit
  // values), units per inch, reserved, checksum; little-endian.
  auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(file[at] | file[at + 1] << 8); };
  auto s16 = [&](std::size_t at) { return static_cast<int>(static_cast<std::int16_t>(u16(at))); };
  if (file.size() <= kPlaceableSize || (u16(0) | static_cast<std::uint32_t>(u16(2)) << 16) != kPlaceableKey) {
    throw EInvalidGraphic(texts::kInvalidMetafile);
  }
  const int inch = u16(14);
  if (inch == 0) throw EInvalidGraphic(texts::kInvalidMetafile);
  PlaceableMetafile header;
  header.recordsOffset = kPlaceableSize;
  header.widthHimetric = ToHimetric(s16(10) - s16(6), inch);
  header.heightHimetric = ToHimetric(s16(12) - s16(8), inch);
  return header;
}

}  // namespace platform
