#include "apply/preview.h"

#include "apply/selected_picture.h"

namespace apply {

void ShowSelectedPicture(platform::TImage& image, const platform::TComboBox& list, const std::string& pictureFolder) {
  // No entry selected: the box keeps its picture.
  if (const auto path = SelectedPicturePath(list, pictureFolder)) image.LoadFromFile(*path);
}

}  // namespace apply
