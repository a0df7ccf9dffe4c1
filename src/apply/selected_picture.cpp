#include "apply/selected_picture.h"

#include <optional>

#include "apply/selected_entry.h"

namespace apply {
namespace {

// The list gives "" for an index below 0, where the rule takes no text.
std::optional<std::string> SelectedPicturePath(const platform::TComboBox& list, const std::string& pictureFolder) {
  const int index = list.ItemIndex();
  return SelectedEntryPath(index, list.Item(index), pictureFolder);
}

}  // namespace

void ShowSelectedPicture(platform::TImage& image, const platform::TComboBox& list, const std::string& pictureFolder) {
  if (const auto path = SelectedPicturePath(list, pictureFolder)) image.LoadFromFile(*path);
}

void ApplySelectedPicture(const platform::TComboBox& list, const std::string& pictureFolder,
                          platform::DesktopUpdate update) {
  if (const auto path = SelectedPicturePath(list, pictureFolder)) platform::SetDeskWallpaper(*path, update);
}

}  // namespace apply
