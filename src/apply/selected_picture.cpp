#include "apply/selected_picture.h"

#include "apply/selected_entry.h"

namespace apply {

std::optional<std::string> SelectedPicturePath(const platform::TComboBox& list, const std::string& pictureFolder) {
  return SelectedEntryPath(
      list.ItemIndex(), [&list](int index) { return list.Item(index); }, pictureFolder);
}

}  // namespace apply
