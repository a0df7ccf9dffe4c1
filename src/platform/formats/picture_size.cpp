/*
 * Multiplies the lengths of both sides and throws when the product passes the shared pixel limit.
 */
#include "platform/formats/picture_size.h"

#include <string>

#include "platform/system/errors.h"
#include "platform/system/texts.h"

namespace platform {

void CheckPictureSize(std::int64_t width, std::int64_t height) {
  if (width < 0) width = -width;
  if (height < 0) height = -height;
  // Exactly the limit still passes: 16384 by 8192 is 2^27.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPicturePixels) {
    throw EInvalidGraphic(
        FormatText(texts::kPictureTooLarge, std::to_string(width) + texts::kSizeSeparator + std::to_string(height)));
  }
}

}  // namespace platform
