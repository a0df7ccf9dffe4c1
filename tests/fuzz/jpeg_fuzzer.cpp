// libFuzzer target for the JPEG path as the program takes it: the header at
// load, then the full decoding into a canvas, once for each colour setting
// (full colour, and the 236-colour quantising of palette displays).
//
// The canvas holds exactly height × row bytes, with no padding, in a block of
// its own, and libjpeg itself is built with the sanitizers
// (scripts/lib/build-libjpeg-asan.sh): a row written past the picture's end, or
// any read or write outside a buffer inside the library, is reported.
// The first decoding stores rows top-down, the second bottom-up (negative
// stride), so both directions of the canvas interface are exercised.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

#include "check.h"
#include "platform/formats/bitmap_reader.h"
#include "platform/formats/jpeg_reader.h"
#include "platform/formats/picture_size.h"
#include "platform/system/errors.h"

namespace {

using fuzz::Check;
using fuzz::Fail;

// Pictures between this many pixels (512 x 512) and the reader's own limit
// (platform::kMaxPicturePixels) get their header read but are not decoded
// here. A few hundred bytes can announce a picture of millions of pixels,
// and decoding such inputs twice under the sanitizers made the run several
// times slower without reaching code that smaller pictures do not reach;
// at the reader's limit they would also pass the memory limit of the run.
constexpr std::uint64_t kFuzzMaxPixels = std::uint64_t{1} << 18;

constexpr int kQuantizedColours = 236;

void CheckError(const platform::EJPEG& error) {
  // A message number of the library's own table, reached through error_exit.
  Check(error.MessageNumber() > 0 && error.MessageNumber() < JMSG_LASTMSGCODE, "EJPEG with an unknown message number");
  Check(!error.Message().empty(), "EJPEG without a message");
}

class ExactCanvas : public platform::JpegCanvas {
 public:
  explicit ExactCanvas(bool bottom_up) : bottom_up_(bottom_up) {}

  std::uint8_t* Allocate(const platform::JpegLayout& layout, std::ptrdiff_t& stride) override {
    Check(!pixels_, "Allocate called twice");
    Check(layout.width > 0 && layout.height > 0, "empty layout");
    if (layout.format == platform::JpegPixels::Bgr24) {
      Check(layout.palette.empty(), "palette with 24-bit pixels");
      bytes_per_pixel_ = 3;
    } else {
      Check(!layout.palette.empty() && layout.palette.size() <= kQuantizedColours, "palette size outside 1..236");
      for (const std::uint32_t colour : layout.palette) Check(colour <= 0xFFFFFF, "palette entry above 24 bits");
      bytes_per_pixel_ = 1;
    }
    layout_ = layout;
    row_bytes_ = static_cast<std::size_t>(layout.width) * bytes_per_pixel_;
    size_ = row_bytes_ * static_cast<std::size_t>(layout.height);
    pixels_.reset(new std::uint8_t[size_]());  // exactly the picture, zeroed like a new bitmap section
    if (bottom_up_) {
      stride = -static_cast<std::ptrdiff_t>(row_bytes_);
      return pixels_.get() + size_ - row_bytes_;
    }
    stride = static_cast<std::ptrdiff_t>(row_bytes_);
    return pixels_.get();
  }

  bool Allocated() const { return pixels_ != nullptr; }
  const platform::JpegLayout& Layout() const { return layout_; }

  // Every palette index refers to a palette entry; every byte is readable.
  void CheckPixels() const {
    if (layout_.format == platform::JpegPixels::Indexed8) {
      for (std::size_t i = 0; i < size_; ++i) {
        Check(pixels_[i] < layout_.palette.size(), "palette index beyond the palette");
      }
    } else {
      volatile std::uint8_t sink = 0;
      for (std::size_t i = 0; i < size_; ++i) sink = sink ^ pixels_[i];
      (void)sink;
    }
  }

 private:
  bool bottom_up_;
  platform::JpegLayout layout_;
  std::unique_ptr<std::uint8_t[]> pixels_;
  std::size_t bytes_per_pixel_ = 0, row_bytes_ = 0, size_ = 0;
};

void DecodeBoth(const std::uint8_t* data, std::size_t size, const platform::JpegHeader& header) {
  for (const bool quantize : {false, true}) {
    ExactCanvas canvas(/*bottom_up=*/quantize);
    bool failed = false;
    try {
      platform::DecodeJpeg(data, size, quantize, canvas);
    } catch (const platform::EJPEG& error) {
      CheckError(error);
      failed = true;
    }
    if (!failed) Check(canvas.Allocated(), "decoding succeeded without allocating the canvas");
    if (canvas.Allocated()) {
      const platform::JpegLayout& layout = canvas.Layout();
      Check(layout.width == header.width && layout.height == header.height, "decoded size differs from the header");
      const bool indexed = quantize || header.components == 1;
      Check((layout.format == platform::JpegPixels::Indexed8) == indexed, "pixel format not the one asked for");
      canvas.CheckPixels();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::JpegHeader header;
  try {
    header = platform::ReadJpegHeader(data, size);
  } catch (const platform::EJPEG& error) {
    CheckError(error);
    if (size == 0) Check(error.MessageNumber() == JERR_INPUT_EMPTY, "empty input without error 42");
    return 0;
  }
  Check(size > 0, "a header from no bytes");
  Check(header.width > 0 && header.height > 0 && header.components > 0, "header with an empty size");

  const std::uint64_t pixels = static_cast<std::uint64_t>(header.width) * static_cast<std::uint64_t>(header.height);
  if (pixels > platform::kMaxPicturePixels) {
    // Refused before anything is allocated, and not as a JPEG error.
    ExactCanvas canvas(false);
    try {
      platform::DecodeJpeg(data, size, false, canvas);
      Fail("a picture above the pixel limit was decoded");
    } catch (const platform::EJPEG&) {
      Fail("a picture above the pixel limit gave a JPEG error instead of the size error");
    } catch (const platform::EInvalidGraphic& error) {
      Check(!canvas.Allocated(), "canvas allocated for a picture above the pixel limit");
      Check(!error.Message().empty(), "size error without a message");
    }
    return 0;
  }
  if (pixels > kFuzzMaxPixels) return 0;
  DecodeBoth(data, size, header);
  return 0;
}
