#include "platform/formats/fit.h"

namespace platform {

FittedSize FitPicture(int w, int h, int boxWidth, int boxHeight) {
  if (w <= 0 || h <= 0) return {boxWidth, boxHeight};
  // volatile keeps the ratio rounded to a double even where the compiler
  // would otherwise keep it in an x87 register.
  volatile double stored = static_cast<double>(static_cast<long double>(w) / static_cast<long double>(h));
  const long double ratio = stored;
  const long double W = boxWidth, H = boxHeight;
  FittedSize size{};
  if (w > h) {
    size.width = boxWidth;
    size.height = static_cast<int>(W / ratio);
    if (size.height > boxHeight) {
      size.height = boxHeight;
      size.width = static_cast<int>(H * ratio);
    }
  } else {
    size.height = boxHeight;
    size.width = static_cast<int>(H * ratio);
    if (size.width > boxWidth) {
      size.width = boxWidth;
      size.height = static_cast<int>(W / ratio);
    }
  }
  return size;
}

}  // namespace platform
