#include "platform/system/registry.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/system/handles.h"

namespace platform {

static_assert(kRegistrySuccess == ERROR_SUCCESS);
static_assert(kRegistryNoValue == ERROR_FILE_NOT_FOUND);
static_assert(kRegistryNotAString == ERROR_UNSUPPORTED_TYPE);

struct TRegistry::Key {
  UniqueKey handle;
};

TRegistry::TRegistry() : key_(std::make_unique<Key>()) {}

TRegistry::~TRegistry() = default;

RegistryResult TRegistry::OpenKeyReadOnly(const std::string& path) {
  const std::string relative = !path.empty() && path[0] == '\\' ? path.substr(1) : path;
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExA(HKEY_CURRENT_USER, relative.c_str(), 0, KEY_READ, &key);
  if (result == ERROR_SUCCESS) key_->handle.Reset(key);
  return result;
}

RegistryResult TRegistry::ReadString(const std::string& name, std::string& text) const {
  if (!key_->handle) return kRegistryNoValue;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key_->handle.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      size == 0) {
    return kRegistryNoValue;
  }
  std::vector<char> data(size);
  DWORD read = size;
  const LONG result =
      RegQueryValueExA(key_->handle.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &read);
  if (result != ERROR_SUCCESS) return result;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return kRegistryNotAString;
  // The data may have shrunk between the two queries; never look past it.
  data.resize(std::min<DWORD>(read, size));
  const void* zero = std::memchr(data.data(), 0, data.size());
  text.assign(data.data(), zero ? static_cast<const char*>(zero) - data.data() : data.size());
  return kRegistrySuccess;
}

}  // namespace platform
