// Pictures the preview box can hold, loaded from a file by its extension
// (load_picture_file.cpp; each kind in a file of its own: bitmap_picture.h,
// jpeg_picture.h, icon_picture.h, metafile_picture.h).
#pragma once

#include <memory>
#include <string>

#include "platform/system/geometry.h"
#include "platform/system/native.h"

namespace platform {

class TGraphic {
 public:
  virtual ~TGraphic() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Draws the picture stretched into the rectangle. A JPEG picture decodes
  // here the first time, and raises its error then, once.
  virtual void Draw(NativeDeviceContext dc, const Bounds& target) = 0;
};

// Loads a picture file by its extension (letter case ignored): bmp, jpg,
// jpeg, ico, emf, wmf. An unregistered extension is refused before the file
// is opened. The file is read in full and closed at once. The picture holds
// the memory it needs for its pixels and, for a JPEG, the file's bytes, and
// gives it back when it goes.
std::unique_ptr<TGraphic> LoadPictureFile(const std::string& path, int displayBitsPerPixel);

}  // namespace platform
