// The directory at the start of an icon file: which image of the file the
// preview shows, where it lies, and its size. Reads bytes only; making the
// system's icon of them is the icon picture's (icon_picture.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

struct IconImage {
  std::size_t offset = 0;  // of the image's bytes in the file
  std::size_t size = 0;    // their count, more than 0, within the file
  int width = 0;           // 1 to 256 (a 0 in the directory stands for 256)
  int height = 0;
};

// The directory's first image. Raises EInvalidGraphic (the invalid icon
// text) when FILE is no icon file: shorter than the directory and one entry,
// reserved word not 0, type not 1, no image, or an image that lies outside
// the file.
IconImage FirstIconImage(std::span<const std::uint8_t> file);

}  // namespace platform
