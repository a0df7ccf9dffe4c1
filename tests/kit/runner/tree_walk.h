// Walking and removing a folder tree, for the picture tree and the test
// entries of the Windows folder.
#pragma once

#include <string>
#include <vector>

namespace runner {

struct TreeEntry {
  std::wstring path;  // full path
  bool folder = false;
  unsigned long attributes = 0;
};

// FOLDER's entries below it, every folder before what it holds.
std::vector<TreeEntry> ListTree(const std::wstring& folder);

// PATH (a file, or a folder with all it holds), read-only ones too. False
// when something is left.
bool RemoveTree(const std::wstring& path);

}  // namespace runner
