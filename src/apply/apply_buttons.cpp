#include "apply/apply_buttons.h"

#include "platform/system/system.h"

namespace apply {
namespace {

class SystemDesktopPicture : public DesktopPictureSetter {
 public:
  void SetDesktopPicture(const std::string& path, DesktopUpdate update) override {
    platform::SetDeskWallpaper(path, static_cast<unsigned>(update));
  }
};

}  // namespace

void ApplySelectedPicture(const platform::TComboBox& list, const std::string& pictureFolder, DesktopUpdate update) {
  SystemDesktopPicture desktop;
  ApplySelectedEntry(
      list.ItemIndex(), [&list](int index) { return list.Item(index); }, pictureFolder, update, desktop);
}

}  // namespace apply
