// The two apply buttons: the selected entry becomes the desktop picture,
// for now only or stored in the user profile.
#pragma once

#include <string>

#include "platform/system/system.h"
#include "platform/toolkit/combobox.h"

namespace apply {

// Hands PICTURE_FOLDER + "\" + LIST's selected entry to the system's
// desktop-picture call with UPDATE (one button passes kTemporary, the other
// kStored; both together are never passed); nothing while no entry is
// selected. The call's result is not examined: the system shows what it
// could set.
void ApplySelectedPicture(const platform::TComboBox& list, const std::string& pictureFolder,
                          platform::DesktopUpdate update);

}  // namespace apply
