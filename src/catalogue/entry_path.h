// The one rule by which the program names a listed picture file.
#pragma once

#include <string>

namespace catalogue {

// The picture folder, one backslash, the entry as listed: nothing is added,
// trimmed or converted, whatever the folder ends with.
inline std::string EntryPath(const std::string& pictureFolder, const std::string& entry) {
  return pictureFolder + "\\" + entry;
}

}  // namespace catalogue
