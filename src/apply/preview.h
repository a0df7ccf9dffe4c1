// The preview: the selected entry's picture file in the preview box.
#pragma once

#include <string>

#include "platform/toolkit/combobox.h"
#include "platform/toolkit/image.h"

namespace apply {

// Loads the picture of LIST's selected entry, PICTURE_FOLDER + "\" + entry,
// into IMAGE, read anew on every call. Does nothing while no entry is
// selected. A picture that cannot be loaded raises its error and leaves the
// previous picture in the box.
void ShowSelectedPicture(platform::TImage& image, const platform::TComboBox& list, const std::string& pictureFolder);

}  // namespace apply
