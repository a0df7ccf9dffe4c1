#include "platform/system/registry_rules.h"

#include <cstring>

namespace platform {

RegistryResult StringOfValue(unsigned long type, const unsigned char* data, std::size_t size, std::string& text) {
  if (size == 0) return kRegistryNoValue;
  if (type != kRegistryString && type != kRegistryExpandString) return kRegistryNotAString;
  const auto* begin = reinterpret_cast<const char*>(data);
  const void* zero = std::memchr(begin, 0, size);
  text.assign(begin, zero ? static_cast<const char*>(zero) - begin : size);
  return kRegistrySuccess;
}

}  // namespace platform
