// The one rule by which the preview and the two apply buttons find the file
// of the selected entry.
#pragma once

#include <optional>
#include <string>

namespace apply {

// The entry path of the selected entry (PICTURE_FOLDER + "\" + ENTRY_TEXT,
// the text of the entry at ITEM_INDEX), or nothing when no entry is
// selected (an index below 0), whatever ENTRY_TEXT then holds.
std::optional<std::string> SelectedEntryPath(int itemIndex, const std::string& entryText,
                                             const std::string& pictureFolder);

}  // namespace apply
