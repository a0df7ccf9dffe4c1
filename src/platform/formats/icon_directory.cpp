#include "platform/formats/icon_directory.h"

#include "platform/system/errors.h"
#include "platform/system/texts.h"

namespace platform {

IconImage FirstIconImage(std::span<const std::uint8_t> file) {
  // Reserved 0, type 1, the count of images, then 16-byte entries: width,
  // height, colours, reserved, planes, bits, the image's size and offset.
  constexpr std::size_t kEntries = 6, kEnd = kEntries + 16;
  auto u16 = [&](std::size_t at) { return static_cast<unsigned>(file[at] | file[at + 1] << 8); };
  auto u32 = [&](std::size_t at) { return static_cast<std::size_t>(u16(at) | u16(at + 2) << 16); };
  if (file.size() < kEnd || u16(0) != 0 || u16(2) != 1 || u16(4) == 0) throw EInvalidGraphic(texts::kInvalidIcon);
  IconImage image;
  image.size = u32(kEntries + 8);
  image.offset = u32(kEntries + 12);
  if (image.offset > file.size() || image.size > file.size() - image.offset || image.size == 0) {
    throw EInvalidGraphic(texts::kInvalidIcon);
  }
  image.width = file[kEntries] ? file[kEntries] : 256;
  image.height = file[kEntries + 1] ? file[kEntries + 1] : 256;
  return image;
}

}  // namespace platform
