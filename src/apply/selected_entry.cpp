#include "apply/selected_entry.h"

#include "catalogue/entry_path.h"

namespace apply {

std::optional<std::string> SelectedEntryPath(int itemIndex, const std::string& entryText,
                                             const std::string& pictureFolder) {
  if (itemIndex < 0) return std::nullopt;
  return catalogue::EntryPath(pictureFolder, entryText);
}

}  // namespace apply
