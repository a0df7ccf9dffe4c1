#include "catalogue/picture_folder_rules.h"

#include <cstring>

namespace catalogue {

PictureSource PictureSourceFor(const std::string& windowsDirectory, int majorVersion) {
  if (majorVersion > 5) return {windowsDirectory + "\\Web\\Wallpaper", "*.bmp;*.jpg", true};
  return {windowsDirectory, "*.bmp", false};
}

std::string TakeUpToFirstZero(const char* buffer, std::size_t size) {
  const void* zero = std::memchr(buffer, 0, size);
  return std::string(buffer, zero ? static_cast<const char*>(zero) - buffer : size);
}

}  // namespace catalogue
