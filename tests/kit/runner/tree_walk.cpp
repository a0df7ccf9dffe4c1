/*
 * Lists a folder tree depth first and removes one from the bottom up. RemoveTree relies on the
 * order in which ListTree gives its entries, folder before content, and walks it backwards.
 * Neither goes through a junction or other reparse folder.
 */
#include "runner/tree_walk.h"

#include <windows.h>

#include "platform/system/handles.h"

namespace runner {

namespace {

void Collect(const std::wstring& folder, std::vector<TreeEntry>& entries) {
  WIN32_FIND_DATAW found{};
  const platform::UniqueFind search(FindFirstFileW((folder + L"\\*").c_str(), &found));
  // A folder that cannot be searched adds no entries, and the walk goes on without an error.
  if (!search) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    TreeEntry entry{folder + L"\\" + name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                    found.dwFileAttributes};
    // Added before the descent; this is what puts a folder ahead of its content.
    entries.push_back(entry);
    // A junction is listed, not followed: it may lead anywhere.
    if (entry.folder && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) Collect(entry.path, entries);
  } while (FindNextFileW(search.Get(), &found));
}

}  // namespace

std::vector<TreeEntry> ListTree(const std::wstring& folder) {
  std::vector<TreeEntry> entries;
  Collect(folder, entries);
  return entries;
}

bool RemoveTree(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A path that is already gone counts as removed.
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  // Windows refuses to delete a read-only file, so the attributes are reset first; the checks
  // below use those read before.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileW(path.c_str()) != FALSE;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    const std::vector<TreeEntry> entries = ListTree(path);
    // For A, A\b, A\c the order is c, b, A, so each folder is empty when its turn comes. Single
    // results are not looked at: whatever stays behind makes the final RemoveDirectoryW fail.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) RemoveTree(entry->path);
  }
  return RemoveDirectoryW(path.c_str()) != FALSE;
}

}  // namespace runner
