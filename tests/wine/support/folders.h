// Folders on disk as the cases handle them: what is in one, one taken away
// with everything in it, and the temporary folder.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wine_test {

// What FindFirstFileW and FindNextFileW find for PATTERN ("C:\folder\*",
// "C:\folder\*.bmp"), in the order the system lists it, with "." and ".."
// left out; empty when nothing matches or the folder is missing.
std::vector<WIN32_FIND_DATAW> FindEntries(const std::wstring& pattern);

// Removes FOLDER with every file and folder in it, clearing their attributes
// first (a read-only or system file would stay otherwise). Says nothing when
// something stays: a caller that must know checks afterwards.
void RemoveTree(const std::wstring& folder);

// This process's temporary folder (GetTempPathW), ending in a backslash.
std::wstring TemporaryFolder();

}  // namespace wine_test
