#include "apply/apply_buttons.h"

#include "apply/selected_picture.h"

namespace apply {

void ApplySelectedPicture(const platform::TComboBox& list, const std::string& pictureFolder,
                          platform::DesktopUpdate update) {
  if (const auto path = SelectedPicturePath(list, pictureFolder)) platform::SetDeskWallpaper(*path, update);
}

}  // namespace apply
