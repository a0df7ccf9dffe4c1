#include "platform/system/error_text.h"

namespace platform {

std::string ErrorBoxText(const std::string& message) {
  if (message.empty()) return message;
  // Step back over UTF-8 continuation bytes to the last character's first byte.
  std::size_t last = message.size() - 1;
  while (last > 0 && (static_cast<unsigned char>(message[last]) & 0xC0) == 0x80) --last;
  const std::string_view lastCharacter(message.data() + last, message.size() - last);
  if (lastCharacter > std::string_view(".")) return message + ".";
  return message;
}

}  // namespace platform
