// The one rule by which the preview and the two apply buttons find the file
// of the selected entry.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace apply {

// The entry path of the entry at ITEM_INDEX (PICTURE_FOLDER + "\" + entry),
// or nothing when no entry is selected (an index below 0); ENTRY_AT is then
// not asked.
std::optional<std::string> SelectedEntryPath(int itemIndex, const std::function<std::string(int)>& entryAt,
                                             const std::string& pictureFolder);

}  // namespace apply
