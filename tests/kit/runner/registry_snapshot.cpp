/*
 * Copies registry keys below HKEY_CURRENT_USER into flat text records and rebuilds the keys from
 * them. A "key" record says whether a key was there and whether its whole tree counts; "subkey"
 * and "value" records are tied to it by their path alone. Restoring a whole tree deletes it and
 * builds it anew, while a single key is written over and then cleared of values that were not
 * saved.
 */
#include "runner/registry_snapshot.h"

#include <windows.h>

#include <set>

#include "platform/system/handles.h"
#include "runner/win_text.h"
#include "shared/touched_state.h"

namespace runner {

namespace {

platform::UniqueKey OpenKey(const std::wstring& path, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, &key) != ERROR_SUCCESS) return {};
  return platform::UniqueKey(key);
}

void SaveValues(HKEY key, const std::string& path, std::vector<Record>& records) {
  DWORD count = 0, name_max = 0, data_max = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &name_max, &data_max, nullptr,
                   nullptr);
  // The longest name is reported without its terminating null, hence the extra character.
  std::wstring name(name_max + 1, L'\0');
  std::string data(data_max + 1, '\0');
  for (DWORD i = 0; i < count; ++i) {
    // RegEnumValueW overwrites both sizes with what it used, so they are set to the full buffer
    // again for each value.
    DWORD name_length = name_max + 1, data_size = data_max + 1, type = 0;
    if (RegEnumValueW(key, i, name.data(), &name_length, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                      &data_size) != ERROR_SUCCESS) {
      continue;
    }
    // Five fields: tag, key path, value name, type number, bytes in hex. A REG_DWORD of 1 has type
    // "4" and the hex of the bytes 01 00 00 00.
    records.push_back(
        {"value", path, Utf8(name.substr(0, name_length)), std::to_string(type), ToHex(data.substr(0, data_size))});
  }
}

void SaveTree(HKEY key, const std::string& path, std::vector<Record>& records) {
  SaveValues(key, path, records);
  // A key name has at most 255 characters, plus the null.
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    DWORD length = 256;
    if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const std::string sub = path + "\\" + Utf8(name);
    // Recorded even when the subkey has no values, so that an empty one is made again. It goes in
    // before the descent, so parents stand before their children.
    records.push_back({"subkey", sub});
    const platform::UniqueKey child = OpenKey(Wide(sub), KEY_READ);
    if (child) SaveTree(child.Get(), sub, records);
  }
}

// RegDeleteTreeW is Vista's, and only of advapi32 from 6.0: the tree is
// deleted from the leaves up instead.
void DeleteTree(const std::wstring& path) {
  // The handle lives only inside this block: a key deleted while a handle is open is merely
  // marked, and would go when the last handle closes.
  if (const platform::UniqueKey key = OpenKey(path, KEY_READ)) {
    wchar_t name[256];
    for (;;) {
      DWORD length = 256;
      // Index 0 each time, since the deletion of a subkey moves the others down.
      if (RegEnumKeyExW(key.Get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      const std::wstring sub = path + L"\\" + name;
      DeleteTree(sub);
      if (OpenKey(sub, KEY_READ)) break;  // could not go: stop rather than loop
    }
  }
  RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
}

void DeleteValuesNotIn(HKEY key, const std::set<std::wstring>& keep) {
  wchar_t name[16384];
  // The index advances only past a value that stays. With A, B, C and B to keep: A goes at 0, B
  // now stands at 0 and stays, C goes at 1, and the next call at 1 finds nothing and ends the
  // loop.
  for (DWORD i = 0;;) {
    DWORD length = 16384;
    if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return;
    if (keep.count(name) || RegDeleteValueW(key, name) != ERROR_SUCCESS) ++i;
  }
}

}  // namespace

void SaveTouchedKeys(std::vector<Record>& records) {
  for (const kit::TouchedKey& touched : kit::kTouchedKeys) {
    const std::string path = Utf8(touched.path);
    const platform::UniqueKey key = OpenKey(touched.path, KEY_READ);
    records.push_back({"key", path, key ? "1" : "0", touched.whole_tree ? "1" : "0"});
    if (!key) continue;
    if (touched.whole_tree)
      SaveTree(key.Get(), path, records);
    else
      SaveValues(key.Get(), path, records);
  }
}

// Each "key" record starts one round: clear, create, write back, remove extras. One value that
// fails is noted as a problem and the rest still go on.
std::vector<std::string> RestoreTouchedKeys(const std::vector<Record>& records) {
  std::vector<std::string> problems;
  for (const Record& record : records) {
    if (record.size() != 4 || record[0] != "key") continue;
    const std::wstring path = Wide(record[1]);
    const bool present = record[2] == "1", whole = record[3] == "1";
    if (whole) DeleteTree(path);
    if (!present) {
      if (!whole) {
        // With an empty keep set all values go. RegDeleteKeyW refuses a key that has subkeys, so
        // such a key stays and is reported below.
        if (const platform::UniqueKey key = OpenKey(path, KEY_ALL_ACCESS)) DeleteValuesNotIn(key.Get(), {});
        RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
      }
      if (OpenKey(path, KEY_READ)) problems.push_back("could not remove HKCU\\" + record[1]);
      continue;
    }
    HKEY made = nullptr;
    // Creates the key even if no value was saved for it, so a key that was there but empty comes
    // back.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &made, nullptr) ==
        ERROR_SUCCESS) {
      RegCloseKey(made);
    }
    std::set<std::wstring> saved_values;
    for (const Record& value : records) {
      if (value.size() == 5 && value[0] == "value" && value[1] == record[1]) saved_values.insert(Wide(value[2]));
    }
    for (const Record& other : records) {
      // The added backslash keeps siblings apart: "Software\AB" starts with "Software\A" but not
      // with "Software\A\".
      const bool below = other.size() >= 2 && (other[1] == record[1] || other[1].rfind(record[1] + "\\", 0) == 0);
      if (!below) continue;
      HKEY created = nullptr;
      if (other[0] == "subkey" && RegCreateKeyExW(HKEY_CURRENT_USER, Wide(other[1]).c_str(), 0, nullptr, 0, KEY_READ,
                                                  nullptr, &created, nullptr) == ERROR_SUCCESS) {
        RegCloseKey(created);
      }
      // For a single key only its own values are written; those of another saved key below it wait
      // for that key's own round.
      if (other[0] != "value" || other.size() != 5 || (!whole && other[1] != record[1])) continue;
      HKEY opened = nullptr;
      LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, Wide(other[1]).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    &opened, nullptr);
      if (status == ERROR_SUCCESS) {
        const platform::UniqueKey key(opened);
        bool ok = false;
        const std::string data = FromHex(other[4], ok);
        status = RegSetValueExW(key.Get(), Wide(other[2]).c_str(), 0, std::stoul(other[3]),
                                reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
      }
      if (status != ERROR_SUCCESS) {
        problems.push_back("could not put back HKCU\\" + other[1] + " \"" + other[2] + "\" (error " +
                           std::to_string(status) + ")");
      }
    }
    if (!whole) {
      // Runs after the writing, so the saved values are in place before the extra ones go. A whole
      // tree needs no such step, as DeleteTree ran first.
      if (const platform::UniqueKey key = OpenKey(path, KEY_ALL_ACCESS)) DeleteValuesNotIn(key.Get(), saved_values);
    }
  }
  return problems;
}

}  // namespace runner
