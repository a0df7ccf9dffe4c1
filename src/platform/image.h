// The preview box: a picture painted on the form's own surface.
#pragma once

#include "platform/controls.h"

namespace platform {

class TImage : public TControl {
 public:
  TImage(TForm& form, Bounds bounds);
  void PaintOn(NativeDeviceContext dc) override;

 protected:
  void BoundsChanged(const Bounds& old) override;
};

}  // namespace platform
