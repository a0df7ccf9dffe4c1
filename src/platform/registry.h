// A read-only registry accessor below HKEY_CURRENT_USER. The key it opens is
// closed when the accessor goes, on every path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct RegistryValue {
  std::uint32_t type = 0;          // REG_SZ, REG_DWORD, ...
  std::vector<std::uint8_t> data;  // exactly the size the first query reported
};

// Value types the program tells apart.
inline constexpr std::uint32_t kRegString = 1;        // REG_SZ
inline constexpr std::uint32_t kRegExpandString = 2;  // REG_EXPAND_SZ

class TRegistry {
 public:
  TRegistry();
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // Opens a key below HKEY_CURRENT_USER for reading, never creating it; a
  // leading "\" is dropped. False when it cannot be opened, for any reason.
  bool OpenKeyReadOnly(const std::string& path);

  // Queries a value's type and size, then its data into a buffer of that
  // size. Returns false when there is no such value or it holds 0 bytes;
  // raises ERegistryException with readFailedMessage when the second query
  // fails.
  bool ReadValue(const std::string& name, RegistryValue& value, const std::string& readFailedMessage);

 private:
  struct Key;
  std::unique_ptr<Key> key_;
};

}  // namespace platform
