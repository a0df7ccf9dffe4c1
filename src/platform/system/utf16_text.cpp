#include "platform/system/utf16_text.h"

namespace platform {

std::u16string Utf16LeText(const unsigned char* bytes, std::size_t size) {
  std::u16string text;
  for (std::size_t at = 0; at + 1 < size; at += 2) {
    const auto unit = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
    if (unit == u'\0') break;
    text.push_back(unit);
  }
  return text;
}

}  // namespace platform
