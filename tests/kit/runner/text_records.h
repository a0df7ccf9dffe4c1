// The runner's saved state on disk, as lines of tab-separated fields. A run
// cut off halfway leaves this file for the next start, so it must read back
// exactly what was written whatever a field holds (registry data, paths,
// access lists): tabs, line breaks and backslashes are escaped, and bytes
// are written as hex.
#pragma once

#include <string>
#include <vector>

namespace runner {

using Record = std::vector<std::string>;

// One record a line, fields separated by tabs, lines ended by "\n".
std::string WriteRecords(const std::vector<Record>& records);
// The records of TEXT; an empty line is an empty record and is dropped.
std::vector<Record> ReadRecords(const std::string& text);

// Bytes as lower-case hex and back. FromHex gives nothing for text that is
// no hex (odd length or another character), with OK false.
std::string ToHex(const std::string& bytes);
std::string FromHex(const std::string& hex, bool& ok);

}  // namespace runner
