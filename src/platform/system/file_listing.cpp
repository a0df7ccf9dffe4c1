#include "platform/system/file_listing.h"

namespace platform {

bool IsListedFile(std::uint32_t attributes) {
  return (attributes & (kAttributeHidden | kAttributeSystem | kAttributeDirectory)) == 0;
}

bool IsSearchedSubfolder(const std::string& name, std::uint32_t attributes) {
  if (!(attributes & kAttributeDirectory)) return false;
  if (attributes & (kAttributeHidden | kAttributeSystem)) return false;
  return name != "." && name != "..";
}

std::string SubfolderEntry(const std::string& subfolder, const std::string& name) { return subfolder + "\\" + name; }

}  // namespace platform
