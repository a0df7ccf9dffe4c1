/*
 * Saves the picture tree and the names of the tests' own entries as records, and puts both back
 * from them. SaveTree writes the records and the numbered file copies; TakeTree then opens the
 * tree to the user, and RestoreTree compares the disk with the records and undoes the differences.
 * The records are the only link between the steps, apart from the copies in the blobs folder.
 * Entries are kept parents first, and the restoring loops depend on that order.
 */
#include "runner/saved_tree.h"

#include <windows.h>

#include <set>

#include "platform/system/handles.h"
#include "runner/tree_rights.h"
#include "runner/tree_walk.h"
#include "runner/win_text.h"
#include "shared/touched_state.h"

namespace runner {

namespace {

// The attributes SetFileAttributesW takes.
constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                            FILE_ATTRIBUTE_TEMPORARY;

std::wstring Root() { return WindowsFolder() + L"\\" + kit::kTouchedTree; }

// An "entry" record decoded for restoring: path and blob are full paths again, and blob is empty
// for a folder.
struct SavedEntry {
  std::wstring path;
  bool folder;
  DWORD attributes;
  std::wstring security;
  std::wstring blob;
};

// Takes only the six-field "entry" records, since the list also holds registry, picture and
// test-entry records. The order of the records is kept, so a parent still comes before its
// children. The attributes must be a decimal number, as SaveTree writes them, because std::stoul
// throws on other text.
std::vector<SavedEntry> Entries(const std::vector<Record>& records, const std::wstring& blobs) {
  std::vector<SavedEntry> entries;
  const std::wstring windows = WindowsFolder();
  for (const Record& r : records) {
    if (r.size() != 6 || r[0] != "entry") continue;
    entries.push_back({windows + L"\\" + Wide(r[1]), r[2] == "1", std::stoul(r[3]), Wide(r[4]),
                       r[5].empty() ? L"" : blobs + L"\\" + Wide(r[5])});
  }
  return entries;
}

// The entries that the tests may make outside the tree, as they are now:
// the Windows folder's own kit::kTestEntryPrefix entries and the drive
// root's kit::kRootEntries, by full path.
std::vector<std::wstring> TestEntries() {
  const std::wstring windows = WindowsFolder();
  std::vector<std::wstring> paths;
  WIN32_FIND_DATAW found{};
  const platform::UniqueFind search(FindFirstFileW((windows + L"\\" + kit::kTestEntryPrefix + L"*").c_str(), &found));
  if (search) {
    // FindFirstFileW has already filled in the first match, so it is added before the next one is
    // asked for.
    do paths.push_back(windows + L"\\" + found.cFileName);
    while (FindNextFileW(search.Get(), &found));
  }
  // "C:\Windows" -> "C:\"
  const std::wstring root = windows.substr(0, windows.find(L'\\') + 1);
  for (const wchar_t* name : kit::kRootEntries) {
    if (GetFileAttributesW((root + name).c_str()) != INVALID_FILE_ATTRIBUTES) paths.push_back(root + name);
  }
  return paths;
}

// The error comes in as a number because some callers have a returned status and others
// GetLastError; the latter is read before this function builds strings that might change it.
std::string Problem(const char* what, const std::wstring& path, unsigned long error) {
  return std::string(what) + " " + Utf8(path) + " (error " + std::to_string(error) + ")";
}

}  // namespace

bool SaveTree(const std::wstring& blobs, bool make, std::vector<Record>& records, std::string& error) {
  const std::wstring windows = WindowsFolder(), root = Root();
  const bool present = FolderExists(root);
  // Recorded before the folder may be made below, so that RestoreTree sees "0" and removes the
  // made tree as a whole. A made tree gets no "entry" records either, as present stays false.
  records.push_back({"tree", present ? "1" : "0"});
  if (!present && make) CreateDirectoryW(root.c_str(), nullptr);
  if (present) {
    std::vector<TreeEntry> entries = ListTree(root);
    // The root goes in front so that its own attributes and access list are saved too, and so that
    // restoring makes it before anything inside it.
    entries.insert(entries.begin(), TreeEntry{root, true, GetFileAttributesW(root.c_str())});
    int number = 0;
    for (const TreeEntry& entry : entries) {
      std::string blob;
      if (!entry.folder) {
        std::string bytes;
        // Only files are numbered, from 1, so the copies lie flat in one folder and equal file
        // names in different folders cannot collide. An empty file still gets a number; only a
        // folder has an empty blob field.
        blob = std::to_string(++number);
        if (!ReadWholeFile(entry.path, bytes) || !WriteWholeFile(blobs + L"\\" + Wide(blob), bytes)) {
          error = "could not save " + Utf8(entry.path) + " (error " + std::to_string(GetLastError()) + ")";
          return false;
        }
      }
      // The path is kept relative to the Windows folder: with "C:\Windows" (10 characters) the cut
      // is at 11, past the backslash, and "C:\Windows\Web" becomes "Web". Entries joins the two
      // again.
      records.push_back({"entry", Utf8(entry.path.substr(windows.size() + 1)), entry.folder ? "1" : "0",
                         std::to_string(entry.attributes), Utf8(SecurityText(entry.path)), blob});
    }
  }
  for (const std::wstring& path : TestEntries()) records.push_back({"test-entry", Utf8(path)});
  return true;
}

std::vector<std::string> TakeTree(const std::vector<Record>& records) {
  std::vector<std::string> problems;
  // A missing privilege is reported but does not end the work: each entry is still tried and
  // reports its own failure.
  if (!EnableOwnershipPrivileges()) problems.push_back("could not enable the privileges to take ownership");
  // What the group may have to change: the tree as it is now (a made one
  // included), parents first.
  const std::wstring root = Root();
  if (!FolderExists(root)) return problems;
  std::vector<TreeEntry> entries = ListTree(root);
  // The attributes are 0 because the loop below reads only the path and the kind.
  entries.insert(entries.begin(), TreeEntry{root, true, 0});
  for (const TreeEntry& entry : entries) {
    if (const unsigned long status = TakeForUser(entry.path, entry.folder)) {
      problems.push_back(Problem("could not take", entry.path, status));
    }
  }
  return problems;
}

// The steps depend on their order: contents are put back while the user still has the rights from
// TakeTree, and owners and access lists come last because they may take those rights away. A
// failure is noted and the next entry tried, so one bad entry does not keep the others from being
// restored.
std::vector<std::string> RestoreTree(const std::wstring& blobs, const std::vector<Record>& records) {
  std::vector<std::string> problems;
  const std::wstring root = Root();
  bool present = false;
  std::set<std::wstring> test_entries;
  for (const Record& r : records) {
    if (r.size() == 2 && r[0] == "tree") present = r[1] == "1";
    if (r.size() == 2 && r[0] == "test-entry") test_entries.insert(Wide(r[1]));
  }
  const std::vector<SavedEntry> saved = Entries(records, blobs);
  std::set<std::wstring> saved_paths;
  for (const SavedEntry& entry : saved) saved_paths.insert(entry.path);
  if (!present) {
    if (!RemoveTree(root)) problems.push_back(Problem("could not remove", root, GetLastError()));
  } else {
    // Extra entries first, the deepest first.
    const std::vector<TreeEntry> now = ListTree(root);
    // Walking the parents-first list backwards reaches a folder's contents before the folder
    // itself.
    for (auto entry = now.rbegin(); entry != now.rend(); ++entry) {
      if (!saved_paths.count(entry->path) && !RemoveTree(entry->path)) {
        problems.push_back(Problem("could not remove", entry->path, GetLastError()));
      }
    }
    for (const SavedEntry& entry : saved) {
      if (entry.folder) {
        if (!FolderExists(entry.path) && !CreateDirectoryW(entry.path.c_str(), nullptr)) {
          problems.push_back(Problem("could not make", entry.path, GetLastError()));
        }
        continue;
      }
      std::string want, have;
      ReadWholeFile(entry.blob, want);
      // A file with the right bytes is not written again; its attributes and access list are still
      // put back by the loops below.
      if (ReadWholeFile(entry.path, have) && have == want) continue;
      // A read-only or hidden file could refuse to be overwritten. The saved attributes return in
      // the next loop.
      SetFileAttributesW(entry.path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (!WriteWholeFile(entry.path, want))
        problems.push_back(Problem("could not rewrite", entry.path, GetLastError()));
    }
    for (const SavedEntry& entry : saved) {
      // The saved value can hold bits that this call does not take, such as the directory bit:
      // 0x11 (directory, read-only) is set as 0x01. When nothing is left, as for a plain folder's
      // 0x10, NORMAL is passed, which clears the settable ones.
      if (!SetFileAttributesW(entry.path.c_str(),
                              entry.attributes & kSettable ? entry.attributes & kSettable : FILE_ATTRIBUTE_NORMAL)) {
        problems.push_back(Problem("could not set the attributes of", entry.path, GetLastError()));
      }
    }
    // Parents first: a parent's inheritable entries reach its children,
    // which then get their own lists back.
    for (const SavedEntry& entry : saved) {
      // No owner and access list text was recorded for this entry, so there is nothing to give
      // back.
      if (entry.security.empty()) continue;
      if (const unsigned long status = SetSecurityText(entry.path, entry.security)) {
        problems.push_back(Problem("could not give back the owner and access list of", entry.path, status));
      }
    }
  }
  for (const std::wstring& path : TestEntries()) {
    // Only names are compared: a test entry that was there before stays as it is now, whatever the
    // group did to its contents.
    if (!test_entries.count(path) && !RemoveTree(path)) {
      problems.push_back(Problem("could not remove", path, GetLastError()));
    }
  }
  return problems;
}

}  // namespace runner
