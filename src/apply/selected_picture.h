// The file of the entry selected in the drop-down list, for the preview and
// the two apply buttons alike.
#pragma once

#include <optional>
#include <string>

#include "platform/toolkit/combobox.h"

namespace apply {

// PICTURE_FOLDER + "\" + LIST's selected entry, or nothing while no entry is
// selected (SelectedEntryPath on the list).
std::optional<std::string> SelectedPicturePath(const platform::TComboBox& list, const std::string& pictureFolder);

}  // namespace apply
