#include "platform/system/registry.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/system/handles.h"
#include "platform/system/utf16_text.h"

namespace platform {

static_assert(kRegistrySuccess == ERROR_SUCCESS);
static_assert(kRegistryNoValue == ERROR_FILE_NOT_FOUND);
static_assert(kRegistryNotAString == ERROR_UNSUPPORTED_TYPE);
static_assert(kRegistryString == REG_SZ && kRegistryExpandString == REG_EXPAND_SZ);

namespace {

LONG Query(HKEY key, const char* name, DWORD* type, BYTE* data, DWORD* size) {
  return RegQueryValueExA(key, name, nullptr, type, data, size);
}

LONG Query(HKEY key, const wchar_t* name, DWORD* type, BYTE* data, DWORD* size) {
  return RegQueryValueExW(key, name, nullptr, type, data, size);
}

// Queries a value's type and size, then its data into a buffer of exactly
// that size. kRegistryNoValue when the first query fails or the value holds 0
// bytes; what the second query returned when it fails.
template <typename Char>
LONG QueryValue(HKEY key, const std::basic_string<Char>& name, DWORD& type, std::vector<BYTE>& data) {
  DWORD size = 0;
  // Any failure of the first query is no value, on purpose, whatever its
  // code: a value that is missing (ERROR_FILE_NOT_FOUND) and one that
  // cannot be queried at all leave the caller without a picture name
  // alike, and its own fallback (the first entry, and the message that the
  // registered picture is unknown) is what the user needs then. A failure
  // of the second query, once the value is known to exist, keeps its code.
  if (Query(key, name.c_str(), &type, nullptr, &size) != ERROR_SUCCESS || size == 0) return kRegistryNoValue;
  data.assign(size, 0);
  DWORD read = size;
  const LONG result = Query(key, name.c_str(), &type, data.data(), &read);
  if (result != ERROR_SUCCESS) return result;
  // The data may have shrunk between the two queries; never look past it.
  data.resize(std::min<DWORD>(read, size));
  return ERROR_SUCCESS;
}

}  // namespace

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
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  const LONG result = QueryValue(key_->handle.Get(), name, type, data);
  if (result != ERROR_SUCCESS) return result;
  return StringOfValue(type, data.data(), data.size(), text);
}

std::optional<std::vector<unsigned char>> TRegistry::ReadBinary(const std::string& name) const {
  if (!key_->handle) return std::nullopt;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  if (QueryValue(key_->handle.Get(), name, type, data) != ERROR_SUCCESS || type != REG_BINARY) return std::nullopt;
  return data;
}

std::optional<std::u16string> TRegistry::ReadUnicodeString(const std::string& name) const {
  if (!key_->handle) return std::nullopt;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  const std::wstring wide_name(name.begin(), name.end());  // value names here are ASCII
  if (QueryValue(key_->handle.Get(), wide_name, type, data) != ERROR_SUCCESS) return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  return Utf16LeText(data.data(), data.size());
}

}  // namespace platform
