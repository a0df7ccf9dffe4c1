// The registry keys the tests change (kit::kTouchedKeys, below
// HKEY_CURRENT_USER), saved as records and put back from them.
#pragma once

#include <string>
#include <vector>

#include "runner/text_records.h"

namespace runner {

// Appends the keys' records: whether each is there, its values with their
// types and bytes, and for a whole tree every subkey.
void SaveTouchedKeys(std::vector<Record>& records);

// Puts the keys back as RECORDS hold them: values deleted, changed and
// recreated, subkeys that were not there removed, a key absent before
// removed. Gives what could not be put back, one line each.
std::vector<std::string> RestoreTouchedKeys(const std::vector<Record>& records);

}  // namespace runner
