#include "platform/pictures/bitmap_picture.h"

#include "platform/drawing/bitmap_conversion.h"
#include "platform/drawing/device_bitmap.h"
#include "platform/drawing/pixel_store.h"
#include "platform/loading/bitmap_loading.h"

namespace platform {
namespace {

class TBitmap : public TGraphic {
 public:
  TBitmap(PictureFile& file, int displayBits) : displayBits_(displayBits) {
    LoadedBitmap loaded = LoadBitmap(file);
    if (!loaded.dib) return;  // an empty picture
    const DeviceIndependentBitmap& dib = *loaded.dib;
    if (loaded.pixels) {
      pixels_ = std::move(loaded.pixels);
      stored_.info = dib.info;
      stored_.bits = pixels_.Data();
      stored_.width = dib.width;
      stored_.height = dib.height < 0 ? -dib.height : dib.height;
      stored_.bitCount = dib.bitCount;
      return;
    }
    // The file's bytes go once converted, with LOADED.
    ConvertedBitmap converted = ConvertBitmap(dib);
    section_ = std::move(converted.section);
    stored_ = std::move(converted.pixels);
  }

  int Width() const override { return stored_.width; }
  int Height() const override { return stored_.height; }
  void Draw(NativeDeviceContext dc, const Bounds& target) override {
    StretchPixels(dc, stored_.View(), displayBits_, target, copy_);
  }

 private:
  int displayBits_;
  MemoryBlock pixels_;    // the pixels as stored in the file
  UniqueBitmap section_;  // or as the system converted them
  StoredPixels stored_;
  ScaledCopy copy_;  // the box-sized copy the drawing shrinks them into
};

}  // namespace

std::unique_ptr<TGraphic> MakeBitmapPicture(PictureFile& file, int displayBits) {
  return std::make_unique<TBitmap>(file, displayBits);
}

}  // namespace platform
