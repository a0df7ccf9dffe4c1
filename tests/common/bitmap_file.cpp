#include "common/bitmap_file.h"

namespace test_files {

void PutLittleEndian(Bytes& out, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

namespace {

void PadTo(Bytes& out, std::size_t size) {
  if (out.size() < size) out.resize(size, 0);
}

}  // namespace

Bytes BitmapFields::Build() const {
  Bytes info;
  PutLittleEndian(info, header_size, 4);
  if (header_size == 12) {
    PutLittleEndian(info, static_cast<std::uint32_t>(width), 2);
    PutLittleEndian(info, static_cast<std::uint32_t>(height), 2);
    PutLittleEndian(info, planes, 2);
    PutLittleEndian(info, bit_count, 2);
  } else {
    PutLittleEndian(info, static_cast<std::uint32_t>(width), 4);
    PutLittleEndian(info, static_cast<std::uint32_t>(height), 4);
    PutLittleEndian(info, planes, 2);
    PutLittleEndian(info, bit_count, 2);
    PutLittleEndian(info, compression, 4);
    PutLittleEndian(info, image_size, 4);
    PutLittleEndian(info, pixels_per_metre, 4);
    PutLittleEndian(info, pixels_per_metre, 4);
    PutLittleEndian(info, colours_used, 4);
    PutLittleEndian(info, 0, 4);  // important colours
    for (std::uint32_t mask : masks) PutLittleEndian(info, mask, 4);
    if (header_size >= 108) {
      PadTo(info, 56);  // after the four masks
      PutLittleEndian(info, colour_space, 4);
    }
    if (header_size >= 124) {
      PadTo(info, 108);  // after the end points and gamma values
      PutLittleEndian(info, intent, 4);
    }
    PadTo(info, header_size);
  }
  for (std::uint32_t colour : colours) PutLittleEndian(info, colour, header_size == 12 ? 3 : 4);

  const std::size_t offset = 14 + info.size() + gap;
  Bytes file = {'B', 'M'};
  PutLittleEndian(file, static_cast<std::uint32_t>(offset + pixels.size()), 4);
  PutLittleEndian(file, 0, 4);
  PutLittleEndian(file, static_cast<std::uint32_t>(pixel_offset < 0 ? offset : pixel_offset), 4);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), gap, 0xEE);
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

}  // namespace test_files
