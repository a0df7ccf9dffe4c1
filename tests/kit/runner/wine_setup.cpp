/*
 * Writes a fixed table of registry values for Wine and gives back one line of text for each.
 * ApplyWineSetup goes through the table in order, SetString creates the key and stores the value,
 * and an error is noted in its line without stopping the rest.
 */
#include "runner/wine_setup.h"

#include <windows.h>

#include "platform/system/handles.h"
#include "runner/win_text.h"

namespace runner {

namespace {

struct WineValue {
  HKEY root;
  // The root's name for the report line, since an HKEY cannot be printed as one; it has to match
  // root.
  const wchar_t* root_name;
  const wchar_t* key;
  const wchar_t* name;
  const wchar_t* data;
};

const WineValue kValues[] = {
    {HKEY_CURRENT_USER, L"HKCU", L"Software\\Wine\\X11 Driver", L"Managed", L"N"},
    {HKEY_CURRENT_USER, L"HKCU", L"Software\\Wine\\Fonts", L"Path", L"Z:\\usr\\share\\wine\\fonts"},
    {HKEY_LOCAL_MACHINE, L"HKLM", L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
     L"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF", L"IPAPGothic"},  // ＭＳ Ｐゴシック
};

// Creates the key if it is missing and opens it otherwise. VIEW picks the 64-bit or 32-bit side of
// the registry.
LONG SetString(const WineValue& value, REGSAM view) {
  HKEY opened = nullptr;
  const LONG status =
      RegCreateKeyExW(value.root, value.key, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &opened, nullptr);
  if (status != ERROR_SUCCESS) return status;
  const platform::UniqueKey key(opened);
  // REG_SZ data is measured in bytes with its terminator: "N" takes (1 + 1) * 2 = 4.
  const DWORD bytes = static_cast<DWORD>((wcslen(value.data) + 1) * sizeof(wchar_t));
  return RegSetValueExW(key.Get(), value.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data), bytes);
}

}  // namespace

std::vector<std::string> ApplyWineSetup() {
  std::vector<std::string> lines;
  for (const WineValue& value : kValues) {
    // Both views, so that the x86 programs of a 64-bit prefix see the HKLM
    // value as the x64 ones do.
    LONG status = SetString(value, KEY_WOW64_64KEY);
    // HKEY_CURRENT_USER\Software is shared by both views, so one write is enough there. The second
    // write is tried only after the first succeeded, so status holds the first error.
    if (status == ERROR_SUCCESS && value.root == HKEY_LOCAL_MACHINE) status = SetString(value, KEY_WOW64_32KEY);
    std::string line = "Applied under Wine: " + Utf8(value.root_name) + "\\" + Utf8(value.key) + " \"" +
                       Utf8(value.name) + "\"=\"" + Utf8(value.data) + "\"";
    if (status != ERROR_SUCCESS) line += " FAILED (error " + std::to_string(status) + ")";
    lines.push_back(line);
  }
  return lines;
}

}  // namespace runner
