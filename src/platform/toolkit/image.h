// The preview box: a picture painted on the form's own surface.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "platform/pictures/graphic.h"
#include "platform/pictures/picture_memory.h"
#include "platform/toolkit/controls.h"

namespace platform {

class TImage : public TControl {
 public:
  TImage(TForm& form, Bounds bounds);
  ~TImage() override;

  // Loads a picture file (see LoadPictureFile) and shows it. On failure the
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
  // Gives what a load or a drawing left spare back to the system once the
  // form has been idle a few seconds: a timer on the form's window, named
  // by this box's address, put off by each call.
  void TrimWhenIdle();
  static void __stdcall OnIdle(NativeWindow window, unsigned message, std::uintptr_t id, unsigned long time);

  PictureMemory memory_;  // before the picture, which takes its memory from it
  NativeWindow timerWindow_ = nullptr;
  std::unique_ptr<TGraphic> picture_;
  std::exception_ptr drawError_;
};

}  // namespace platform
