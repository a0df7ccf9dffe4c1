// libFuzzer target for the JPEG path as the program takes it: the header at
// load, then the full decoding into a canvas, once for each colour setting
// (full colour, and the 236-colour quantising of palette displays), and the
// decoding of some rows only, as the preview box takes them, skipping the
// others: each row it hands over must be the full decoding's row, and it
// must fail as the full decoding fails.
//
// The canvas holds exactly height × row bytes, with no padding, in a block of
// its own, and libjpeg itself is built with the sanitizers
// (scripts/lib/deps/build-libjpeg-asan.sh): a row written past the picture's end, or
// any read or write outside a buffer inside the library, is reported.
// The first decoding stores rows top-down, the second bottom-up (negative
// stride), so both directions of the canvas interface are exercised.
#include <cstddef>
#include <cstdint>
#include <cstring>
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
  // Row Y of the picture, counted from the top.
  const std::uint8_t* Row(int y) const {
    const std::size_t at =
        bottom_up_ ? size_ - (static_cast<std::size_t>(y) + 1) * row_bytes_ : static_cast<std::size_t>(y) * row_bytes_;
    return pixels_.get() + at;
  }
  std::size_t RowBytes() const { return row_bytes_; }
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

// Every STEP-th row from FIRST on, checked as it comes against the full
// decoding of the same colour setting.
class SomeRows : public platform::JpegRows {
 public:
  SomeRows(int first, int step, const ExactCanvas& whole) : first_(first), step_(step), whole_(whole) {}

  void Begin(const platform::JpegLayout& layout) override {
    Check(!begun_, "Begin called twice");
    begun_ = true;
    height_ = layout.height;
    Check(whole_.Allocated() && layout.width == whole_.Layout().width && layout.height == whole_.Layout().height,
          "the rows' layout differs from the full decoding's");
  }
  int NextWanted(int row) const override {
    if (row <= first_) return first_ < height_ ? first_ : height_;
    const int next = first_ + (row - first_ + step_ - 1) / step_ * step_;
    return next < height_ ? next : height_;
  }
  void Take(int row, const std::uint8_t* pixels) override {
    Check(begun_, "a row before Begin");
    Check(row > last_ && row >= first_ && (row - first_) % step_ == 0, "a row not wanted, twice or out of order");
    Check(std::memcmp(pixels, whole_.Row(row), whole_.RowBytes()) == 0, "a row differs from the full decoding's");
    last_ = row;
  }

 private:
  int first_, step_;
  const ExactCanvas& whole_;
  bool begun_ = false;
  int height_ = 0, last_ = -1;
};

void DecodeBoth(const std::uint8_t* data, std::size_t size, const platform::JpegHeader& header) {
  for (const bool quantize : {false, true}) {
    ExactCanvas canvas(/*bottom_up=*/quantize);
    bool failed = false;
    int number = 0;
    try {
      platform::DecodeJpeg(data, size, quantize, canvas);
    } catch (const platform::EJPEG& error) {
      CheckError(error);
      failed = true;
      number = error.MessageNumber();
    }
    if (canvas.Allocated()) {
      // Which rows: taken from the input's last bytes, so that the corpus
      // varies them too.
      SomeRows rows(data[size - 1] % 9, 1 + data[size / 2] % 23, canvas);
      int rowsNumber = 0;
      try {
        platform::DecodeJpegRows(data, size, quantize, rows);
      } catch (const platform::EJPEG& error) {
        rowsNumber = error.MessageNumber();
      }
      Check(rowsNumber == number, "the rows' decoding failed otherwise than the full decoding");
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
