#include "apply/apply_rules.h"

#include "catalogue/entry_path.h"

namespace apply {

void ApplySelectedEntry(int itemIndex, const std::function<std::string(int)>& entryAt, const std::string& pictureFolder,
                        DesktopUpdate update, DesktopPictureSetter& setter) {
  if (itemIndex < 0) return;
  setter.SetDesktopPicture(catalogue::EntryPath(pictureFolder, entryAt(itemIndex)), update);
}

}  // namespace apply
