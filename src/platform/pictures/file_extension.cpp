#include "platform/pictures/file_extension.h"

namespace platform {

std::string FileExtension(const std::string& path, LeadByteTest isLeadByte) {
  std::size_t dot = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (isLeadByte(byte) && i + 1 < path.size()) {
      ++i;  // the trail byte is part of the character
      continue;
    }
    if (byte == '.') {
      dot = i;
    } else if (byte == '\\' || byte == ':') {
      dot = std::string::npos;
    }
  }
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace platform
