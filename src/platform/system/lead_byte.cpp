#include "platform/system/lead_byte.h"

namespace platform {

std::vector<std::size_t> CharacterStarts(std::string_view text, LeadByteTest isLeadByte) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    starts.push_back(i);
    if (isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
  }
  return starts;
}

}  // namespace platform
