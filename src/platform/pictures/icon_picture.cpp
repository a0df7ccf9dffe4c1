#include "platform/pictures/icon_picture.h"

#include <windows.h>

#include "platform/formats/icon_directory.h"
#include "platform/system/errors.h"
#include "platform/system/handles.h"
#include "platform/system/texts.h"

namespace platform {
namespace {

class TIcon : public TGraphic {
 public:
  TIcon(std::span<const std::uint8_t> file, const IconImage& image) : width_(image.width), height_(image.height) {
    icon_.Reset(CreateIconFromResourceEx(const_cast<BYTE*>(file.data() + image.offset), static_cast<DWORD>(image.size),
                                         TRUE, 0x00030000, width_, height_, LR_DEFAULTCOLOR));
    if (!icon_) throw EInvalidGraphic(texts::kInvalidIcon);
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Draw(NativeDeviceContext dc, const Bounds& target) override {
    DrawIconEx(dc, target.left, target.top, icon_.Get(), target.width, target.height, 0, nullptr, DI_NORMAL);
  }

 private:
  int width_, height_;
  UniqueIcon icon_;
};

}  // namespace

std::unique_ptr<TGraphic> MakeIconPicture(std::span<const std::uint8_t> file) {
  return std::make_unique<TIcon>(file, FirstIconImage(file));
}

}  // namespace platform
