#include "platform/pictures/jpeg_picture.h"

#include <exception>
#include <optional>
#include <utility>

#include "platform/formats/jpeg_reader.h"
#include "platform/formats/picture_size.h"
#include "platform/pictures/device_bitmap.h"
#include "platform/pictures/jpeg_box.h"
#include "platform/pictures/jpeg_canvas.h"

namespace platform {
namespace {

class TJPEGImage : public TGraphic {
 public:
  TJPEGImage(PooledBlock file, int displayBits) : file_(std::move(file)), displayBits_(displayBits) {
    if (file_.Used() == 0) return;  // an empty file fails when first drawn
    header_ = ReadJpegHeader(file_.Data(), file_.Used());
    CheckPictureSize(header_.width, header_.height);
  }

  int Width() const override { return header_.width; }
  int Height() const override { return header_.height; }

  // Decoding is tried once for each size of box. The rows decoded before
  // an error are drawn, then the error is raised: the first time only.
  void Draw(NativeDeviceContext dc, const Bounds& target) override {
    if (target.width <= 0 || target.height <= 0) return;
    std::exception_ptr error;
    if (displayBits_ <= 8) {
      // A palette display halftones the picture into the box, blending
      // every pixel: the whole picture is decoded and kept.
      if (!fullSize_) {
        fullSize_.emplace();
        error = Decode([this] { DecodeJpeg(file_.Data(), file_.Used(), true, *fullSize_); });
      }
      StretchPixels(dc, fullSize_->pixels.View(), displayBits_, target, copy_);
    } else {
      if (!box_ || box_->Width() != target.width || box_->Height() != target.height) {
        box_.emplace(target.width, target.height);
        error = Decode([this] { DecodeJpegRows(file_.Data(), file_.Used(), false, *box_); });
      }
      box_->DrawAt(dc, target.left, target.top);
    }
    if (error) std::rethrow_exception(error);
  }

 private:
  // The error of DECODE, unless one was raised before: a box of another
  // size decodes the same data, and its error has been shown.
  template <typename Decoding>
  std::exception_ptr Decode(Decoding decode) {
    try {
      decode();
    } catch (...) {
      if (errorRaised_) return nullptr;
      errorRaised_ = true;
      return std::current_exception();
    }
    return nullptr;
  }

  PooledBlock file_;
  int displayBits_;
  JpegHeader header_;
  bool errorRaised_ = false;
  std::optional<JpegBox> box_;              // the box's pixels, straight from the decoder
  std::optional<FullSizeCanvas> fullSize_;  // or the whole picture, on a palette display
  ScaledCopy copy_;
};

}  // namespace

std::unique_ptr<TGraphic> MakeJpegPicture(PooledBlock file, int displayBits) {
  return std::make_unique<TJPEGImage>(std::move(file), displayBits);
}

}  // namespace platform
