// The file of the entry selected in the drop-down list, shown in the preview
// box or made the desktop picture. Each call reads the selection and builds
// the path anew (SelectedEntryPath); while no entry is selected, none does
// anything.
#pragma once

#include <string>

#include "platform/system/desktop_picture.h"
#include "platform/toolkit/combobox.h"
#include "platform/toolkit/image.h"

namespace apply {

// Loads the selected entry's picture file into IMAGE, read anew on every
// call. A picture that cannot be loaded raises its error and leaves the
// previous picture in the box.
void ShowSelectedPicture(platform::TImage& image, const platform::TComboBox& list, const std::string& pictureFolder);

// Hands the selected entry's path to the system's desktop-picture call with
// UPDATE (one button passes kTemporary, the other kStored; both together
// are never passed). The call's result is not examined: the system shows
// what it could set.
void ApplySelectedPicture(const platform::TComboBox& list, const std::string& pictureFolder,
                          platform::DesktopUpdate update);

}  // namespace apply
