// The preview box: a picture painted on the form's own surface.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "platform/pictures/graphic.h"
#include "platform/toolkit/controls.h"

namespace platform {

class TImage : public TControl {
 public:
  TImage(TForm& form, Bounds bounds);
  ~TImage() override;

  // Loads a picture file (see LoadPictureFile) and shows it. The previous
  // picture, and its memory, go once the new one has loaded; on failure the
  // error passes on and the box keeps its picture, undrawn over.
  void LoadFromFile(const std::string& path);

  // The picture, scaled to fit the box with its aspect ratio kept, at the
  // box's top-left. An error of the drawing (a JPEG that fails to decode) is
  // shown once the painting is over.
  void PaintOn(NativeDeviceContext dc) override;
  void AfterPaint() override;

 protected:
  void BoundsChanged(const Bounds& old) override;

 private:
  std::unique_ptr<TGraphic> picture_;
  std::exception_ptr drawError_;
};

}  // namespace platform
