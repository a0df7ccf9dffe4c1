#include "platform/toolkit/image.h"

#include <windows.h>

#include <utility>

#include "platform/formats/fit.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"

namespace platform {

TImage::TImage(TForm& form, Bounds bounds) : TControl(form, bounds) {}

TImage::~TImage() = default;

void TImage::LoadFromFile(const std::string& path) {
  auto picture = LoadPictureFile(path, form_.Application().DisplayBitsPerPixel());
  picture_ = std::move(picture);
  form_.InvalidateArea(bounds_.left, bounds_.top, bounds_.width, bounds_.height);
}

void TImage::PaintOn(NativeDeviceContext dc) {
  if (!picture_) return;
  // The form has painted its background beneath the whole box already, so
  // whatever the picture leaves uncovered shows the window's colour.
  // The box at the form's DPI: the picture fits the whole of it, from the
  // pixels it holds.
  const Bounds box = PixelBounds();
  const FittedSize size = FitPicture(picture_->Width(), picture_->Height(), box.width, box.height);
  try {
    picture_->Draw(dc, {box.left, box.top, size.width, size.height});
  } catch (...) {
    drawError_ = std::current_exception();
  }
}

void TImage::AfterPaint() {
  // Nothing to show when the drawing went well.
  form_.Application().ShowException(std::exchange(drawError_, nullptr));
}

void TImage::BoundsChanged(const Bounds& old) {
  form_.InvalidateArea(old.left, old.top, old.width, old.height);
  form_.InvalidateArea(bounds_.left, bounds_.top, bounds_.width, bounds_.height);
}

}  // namespace platform
