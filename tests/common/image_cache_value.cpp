#include "common/image_cache_value.h"

namespace test_files {

Bytes ImageCacheValue(std::u16string_view text, const Bytes& after) {
  Bytes value;
  for (std::uint8_t byte = 1; byte <= 24; ++byte) value.push_back(byte);
  for (char16_t unit : text) PutLittleEndian(value, unit, 2);
  value.insert(value.end(), after.begin(), after.end());
  return value;
}

}  // namespace test_files
