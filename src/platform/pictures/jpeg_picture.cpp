#include "platform/pictures/jpeg_picture.h"

#include <exception>
#include <optional>
#include <utility>

#include "platform/drawing/device_bitmap.h"
#include "platform/drawing/jpeg_box.h"
#include "platform/drawing/jpeg_canvas.h"
#include "platform/formats/jpeg_reader.h"
#include "platform/formats/picture_size.h"

namespace platform {
namespace {

class TJPEGImage : public TGraphic {
 public:
  TJPEGImage(MemoryBlock file, int displayBits) : file_(std::move(file)), displayBits_(displayBits) {
    if (file_.Size() == 0) return;  // an empty file fails when first drawn
    header_ = ReadJpegHeader(file_.Data(), file_.Size());
    CheckPictureSize(header_.width, header_.height);
  }

  int Width() const override { return header_.width; }
  int Height() const override { return header_.height; }

  // Decoding is tried once for each size of box. The rows decoded before
  // an error are drawn, then the error is raised: the first time only.
  //
  // A display of 8 bits a pixel or fewer gets colours quantized to a
  // palette of its own. From 8 bits up, the picture's pixels are dropped
  // or repeated into the box (COLORONCOLOR), so the box takes the pixels
  // it shows straight from the decoded rows. Below 8 bits the stretch
  // halftones the 8-bit picture, blending every pixel: only there is the
  // whole picture decoded and kept.
  void Draw(NativeDeviceContext dc, const Bounds& target) override {
    if (target.width <= 0 || target.height <= 0) return;
    const bool quantize = displayBits_ <= 8;
    std::exception_ptr error;
    if (displayBits_ < 8) {
      if (!fullSize_) {
        fullSize_.emplace();
        error = Decode([&] { DecodeJpeg(file_.Data(), file_.Size(), quantize, *fullSize_); });
      }
      StretchPixels(dc, fullSize_->pixels.View(), displayBits_, target, copy_);
    } else {
      if (!box_ || box_->Width() != target.width || box_->Height() != target.height) {
        box_.emplace(target.width, target.height);
        error = Decode([&] { DecodeJpegRows(file_.Data(), file_.Size(), quantize, *box_); });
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

  MemoryBlock file_;
  int displayBits_;
  JpegHeader header_;
  bool errorRaised_ = false;
  std::optional<JpegBox> box_;              // the box's pixels, straight from the decoder
  std::optional<FullSizeCanvas> fullSize_;  // or the whole picture, below 8 bits a pixel
  ScaledCopy copy_;
};

}  // namespace

std::unique_ptr<TGraphic> MakeJpegPicture(MemoryBlock file, int displayBits) {
  return std::make_unique<TJPEGImage>(std::move(file), displayBits);
}

}  // namespace platform
