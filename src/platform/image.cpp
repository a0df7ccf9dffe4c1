#include "platform/image.h"

#include "platform/form.h"

namespace platform {

TImage::TImage(TForm& form, Bounds bounds) : TControl(form, bounds) {}

void TImage::PaintOn(NativeDeviceContext) {
  // An empty box shows the form's own background.
}

void TImage::BoundsChanged(const Bounds& old) {
  form_.InvalidateArea(old.left, old.top, old.width, old.height);
  form_.InvalidateArea(bounds_.left, bounds_.top, bounds_.width, bounds_.height);
}

}  // namespace platform
