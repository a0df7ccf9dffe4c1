// The Windows folder's picture tree (kit::kTouchedTree) and the tests' own
// entries beside it (kit::kTestEntryPrefix, kit::kRootEntries): saved as records with every file's bytes
// in a folder of the saved state, and put back from them.
#pragma once

#include <string>
#include <vector>

#include "runner/text_records.h"

namespace runner {

// Appends the tree's records (whether it is there; each entry's path below
// the Windows folder, kind, attributes, owner and access list; a file's
// bytes copied to BLOBS\<n>) and the names of the test entries. With MAKE
// (--force-fallback ownership) a missing tree is made after it was
// recorded as missing, so that there is something to take. The tests'
// entries are recorded by full path.
bool SaveTree(const std::wstring& blobs, bool make, std::vector<Record>& records, std::string& error);

// Makes Administrators the owner of every saved entry and grants the user
// full control. Gives what failed.
std::vector<std::string> TakeTree(const std::vector<Record>& records);

// Puts the tree back: extra entries removed, files rewritten where their
// bytes differ or are missing, attributes, then owners and access lists;
// test entries that were not there before removed. Gives what failed.
std::vector<std::string> RestoreTree(const std::wstring& blobs, const std::vector<Record>& records);

}  // namespace runner
