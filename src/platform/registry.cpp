#include "platform/registry.h"

#include <windows.h>

#include "platform/errors.h"
#include "platform/handles.h"

namespace platform {

struct TRegistry::Key {
  UniqueKey handle;
};

TRegistry::TRegistry() : key_(std::make_unique<Key>()) {}

TRegistry::~TRegistry() = default;

bool TRegistry::OpenKeyReadOnly(const std::string& path) {
  const std::string relative = !path.empty() && path[0] == '\\' ? path.substr(1) : path;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, relative.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  key_->handle.Reset(key);
  return true;
}

bool TRegistry::ReadValue(const std::string& name, RegistryValue& value, const std::string& readFailedMessage) {
  if (!key_->handle) return false;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key_->handle.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      size == 0) {
    return false;
  }
  value.type = type;
  value.data.assign(size, 0);
  DWORD read = size;
  if (RegQueryValueExA(key_->handle.Get(), name.c_str(), nullptr, &type, value.data.data(), &read) != ERROR_SUCCESS) {
    throw ERegistryException(readFailedMessage);
  }
  // The data may have shrunk between the two queries; never look past it.
  value.data.resize(std::min<DWORD>(read, size));
  value.type = type;
  return true;
}

}  // namespace platform
