#include "runner/saved_state.h"

#include <windows.h>

#include <shlobj.h>

#include "runner/desktop_picture.h"
#include "runner/registry_snapshot.h"
#include "runner/saved_tree.h"
#include "runner/tree_walk.h"
#include "runner/win_text.h"

namespace runner {

namespace {

std::wstring StateFile() { return SavedFolder() + L"\\state.txt"; }
std::wstring Marker() { return SavedFolder() + L"\\pending"; }
std::wstring Blobs() { return SavedFolder() + L"\\files"; }

}  // namespace

std::wstring SavedFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  DWORD length = GetEnvironmentVariableW(L"ProgramData", folder, MAX_PATH);
  if (length == 0 || length > MAX_PATH) {
    // XP-era systems name it only through the shell.
    length = SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, folder)) ? lstrlenW(folder) : 0;
  }
  return std::wstring(folder, length) + L"\\nuvelto-tests\\saved";
}

bool StatePending() { return GetFileAttributesW(Marker().c_str()) != INVALID_FILE_ATTRIBUTES; }

bool SaveState(bool make_tree, std::string& error) {
  RemoveTree(Blobs());
  if (!MakeFolders(Blobs())) {
    error = "could not make " + Utf8(Blobs()) + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  std::vector<Record> records;
  SaveTouchedKeys(records);
  std::wstring picture;
  std::string why;
  if (!ReadCurrentDesktopPicture(picture, why)) {
    error = "could not read the current desktop picture: " + why;
    return false;
  }
  records.push_back({"current-picture", Utf8(picture)});
  if (!SaveTree(Blobs(), make_tree, records, error)) return false;
  // The state first, then the marker: a marker always has its state.
  if (!WriteWholeFile(StateFile(), WriteRecords(records)) || !WriteWholeFile(Marker(), "")) {
    error = "could not write " + Utf8(StateFile()) + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  return true;
}

std::vector<std::string> RestoreState() {
  std::string text;
  if (!ReadWholeFile(StateFile(), text)) return {"no saved state in " + Utf8(StateFile())};
  const std::vector<Record> records = ReadRecords(text);
  std::vector<std::string> problems = RestoreTouchedKeys(records);
  for (const std::string& problem : RestoreTree(Blobs(), records)) problems.push_back(problem);
  // After the registry, whose stored value is the picture at the next
  // logon: the current one is only set, as the group found it.
  for (const Record& record : records) {
    if (record.size() == 2 && record[0] == "current-picture" && !PutBackCurrentDesktopPicture(Wide(record[1]))) {
      problems.push_back("could not put back the current desktop picture");
    }
  }
  // Gone also when something could not be put back: the report names it,
  // and trying again at every start would not put it back either.
  DeleteFileW(Marker().c_str());
  return problems;
}

}  // namespace runner
