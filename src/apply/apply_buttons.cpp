// The two apply buttons: the selected entry becomes the desktop picture,
// for now only (Button1) or stored in the user profile (Button2).
#include "apply/apply_rules.h"
#include "platform/system.h"
#include "shell/form1.h"

namespace {

class SystemDesktopPicture : public apply::DesktopPictureSetter {
 public:
  void SetDesktopPicture(const std::string& path, apply::DesktopUpdate update) override {
    platform::SetDeskWallpaper(path, static_cast<unsigned>(update));
  }
};

void ApplySelected(TForm1& form, apply::DesktopUpdate update) {
  SystemDesktopPicture desktop;
  apply::ApplySelectedEntry(
      form.ComboBox1.ItemIndex(), [&form](int index) { return form.ComboBox1.Item(index); },
      form.PictureFolder, update, desktop);
}

}  // namespace

void TForm1::Button1Click() { ApplySelected(*this, apply::DesktopUpdate::Temporary); }

void TForm1::Button2Click() { ApplySelected(*this, apply::DesktopUpdate::Stored); }
