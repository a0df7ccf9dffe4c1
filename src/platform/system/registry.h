// A read-only registry accessor below HKEY_CURRENT_USER. Its calls return
// the LONG that the system call returned, so a caller can tell every outcome
// apart and turn it into its own message. The key it opens is closed when
// the accessor goes, on every path.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/registry_rules.h"

namespace platform {

class TRegistry {
 public:
  TRegistry();
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // Opens a key below HKEY_CURRENT_USER for reading (RegOpenKeyExA with
  // KEY_READ), never creating it; a leading "\" is dropped. Returns what the
  // call returned; the key is open only on kRegistrySuccess.
  RegistryResult OpenKeyReadOnly(const std::string& path);

  // Reads a string value of the open key: queries its type and size, then
  // its data into a buffer of exactly that size, and takes it as
  // StringOfValue does. kRegistryNoValue too when no key is open or there is
  // no such value; any other code is what the data query returned. TEXT is
  // left as it was on every result but kRegistrySuccess.
  RegistryResult ReadString(const std::string& name, std::string& text) const;

  // For values that callers only take when they are usable, with no message
  // for any failure: nothing when no key is open, the value is missing,
  // holds 0 bytes, is of another type, or its data cannot be read.
  //
  // The data of a REG_BINARY value.
  std::optional<std::vector<unsigned char>> ReadBinary(const std::string& name) const;
  // A REG_SZ or REG_EXPAND_SZ value as UTF-16 (RegQueryValueExW), so that no
  // character is changed on the way: up to its first NUL character, or all
  // of it when it has none; taken as stored (not expanded).
  std::optional<std::u16string> ReadUnicodeString(const std::string& name) const;

 private:
  struct Key;
  std::unique_ptr<Key> key_;
};

}  // namespace platform
