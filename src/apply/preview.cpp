#include "apply/preview.h"

#include "catalogue/entry_path.h"

namespace apply {

void ShowSelectedPicture(platform::TImage& image, const platform::TComboBox& list, const std::string& pictureFolder) {
  const int index = list.ItemIndex();
  if (index < 0) return;  // no entry selected: the box keeps its picture
  image.LoadFromFile(catalogue::EntryPath(pictureFolder, list.Item(index)));
}

}  // namespace apply
