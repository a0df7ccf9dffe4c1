#include "platform/formats/jpeg_reader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/formats/picture_size.h"
#include "platform/system/texts.h"

static_assert(JPEG_LIB_VERSION == 62, "the decoder expects libjpeg's 6b interface and message numbers");

namespace platform {
namespace {

constexpr int kQuantizedColours = 236;

// libjpeg's error exit may not throw through the library's C frames: it
// jumps back to the C++ frame that set the jump buffer, which then raises.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void ErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

// Each scan of a progressive file is a pass over the whole picture, and a file
// may hold any number of scans: 45 KB of empty scans over a large picture kept
// the decoder busy for a minute, and the time grows with the file. Decoding
// ends with an error after this many scans, the limit libjpeg-turbo's own
// TurboJPEG interface applies; ordinary progressive files hold about ten.
constexpr int kMaxScans = 500;

void CheckScanCount(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) ERREXIT(info, JERR_BAD_PROGRESSION);
}

void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}

// One decompressor, destroyed on every path.
class Decompressor {
 public:
  Decompressor() {
    info_.err = jpeg_std_error(&errors_.base);
    errors_.base.error_exit = ErrorExit;
    errors_.base.emit_message = IgnoreMessage;  // warnings: damaged or truncated data
    errors_.base.output_message = IgnoreOutput;
    progress_.progress_monitor = CheckScanCount;
  }
  ~Decompressor() {
    if (created_) jpeg_destroy_decompress(&info_);
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  jpeg_decompress_struct& Info() { return info_; }
  std::jmp_buf& Jump() { return errors_.jump; }
  // The message number of the error that ended the last jump.
  int LastError() const { return errors_.base.msg_code; }
  void Create() {
    jpeg_create_decompress(&info_);
    created_ = true;
  }
  void LimitScans() { info_.progress = &progress_; }

 private:
  ErrorManager errors_{};
  jpeg_progress_mgr progress_{};
  jpeg_decompress_struct info_{};
  bool created_ = false;
};

// Header and start: everything up to the first row, in libjpeg's C frames
// only. Returns false when the library reported an error.
bool OpenHeader(Decompressor& jpeg, const std::uint8_t* data, std::size_t size) {
  if (setjmp(jpeg.Jump())) return false;
  jpeg.Create();
  jpeg_mem_src(&jpeg.Info(), data, static_cast<unsigned long>(size));
  jpeg_read_header(&jpeg.Info(), TRUE);
  return true;
}

void ConfigureDecoding(jpeg_decompress_struct& info, bool quantizeColour) {
  info.scale_num = 1;
  info.scale_denom = 1;
  info.dct_method = JDCT_FLOAT;
  info.do_fancy_upsampling = TRUE;
  info.do_block_smoothing = TRUE;
  info.buffered_image = FALSE;  // a progressive file is decoded in one go
  const bool grayscale = info.num_components == 1;
  if (grayscale) {
    info.out_color_space = JCS_GRAYSCALE;
  } else if (quantizeColour) {
    info.out_color_space = JCS_RGB;
  } else {
    info.out_color_space = JCS_EXT_BGR;
  }
  if (grayscale || quantizeColour) {
    info.quantize_colors = TRUE;
    info.desired_number_of_colors = kQuantizedColours;
    info.dither_mode = JDITHER_FS;
    info.two_pass_quantize = grayscale ? FALSE : TRUE;
  }
}

bool Start(Decompressor& jpeg, bool quantizeColour) {
  if (setjmp(jpeg.Jump())) return false;
  jpeg.LimitScans();
  ConfigureDecoding(jpeg.Info(), quantizeColour);
  jpeg_start_decompress(&jpeg.Info());
  return true;
}

// Everything before the first row, for either way of decoding: the header,
// the size limit and the start. Raises EJPEG, or what CheckPictureSize
// raises.
void StartDecoding(Decompressor& jpeg, const std::uint8_t* data, std::size_t size, bool quantizeColour) {
  if (!OpenHeader(jpeg, data, size)) throw EJPEG(jpeg.LastError());
  CheckPictureSize(jpeg.Info().image_width, jpeg.Info().image_height);
  if (!Start(jpeg, quantizeColour)) throw EJPEG(jpeg.LastError());
}

// Reads rows into the canvas; false when the library reported an error.
bool ReadRows(Decompressor& jpeg, std::uint8_t* top, std::ptrdiff_t stride) {
  if (setjmp(jpeg.Jump())) return false;
  jpeg_decompress_struct& info = jpeg.Info();
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = top + static_cast<std::ptrdiff_t>(info.output_scanline) * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  return true;
}

// Reads every row, hands the wanted ones over, and skips runs of unwanted
// rows where SKIP allows; false when the library reported an error. The
// last row is always read: skipping to the end would end the decoding
// without reading the rest of the data, and its errors with it.
bool ReadWantedRows(Decompressor& jpeg, JpegRows& rows, std::uint8_t* buffer, bool skip) {
  if (setjmp(jpeg.Jump())) return false;
  jpeg_decompress_struct& info = jpeg.Info();
  const JDIMENSION last = info.output_height - 1;
  while (info.output_scanline < info.output_height) {
    const JDIMENSION row = info.output_scanline;
    const auto wanted = static_cast<JDIMENSION>(rows.NextWanted(static_cast<int>(row)));
    if (skip && wanted > row) {
      jpeg_skip_scanlines(&info, std::min(wanted, last) - row);
      if (info.output_scanline > row) continue;
    }
    JSAMPROW target = buffer;
    jpeg_read_scanlines(&info, &target, 1);
    if (wanted == row) rows.Take(static_cast<int>(row), buffer);
  }
  jpeg_finish_decompress(&info);
  return true;
}

// Clears the rows from the one being decoded when an error came to the end:
// a canvas may hold an earlier picture's pixels there.
void ClearRowsLeft(const jpeg_decompress_struct& info, std::uint8_t* top, std::ptrdiff_t stride) {
  const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * info.output_components;
  for (JDIMENSION row = info.output_scanline; row < info.output_height; ++row) {
    std::memset(top + static_cast<std::ptrdiff_t>(row) * stride, 0, rowBytes);
  }
}

JpegLayout LayoutOf(const jpeg_decompress_struct& info) {
  JpegLayout layout;
  layout.width = static_cast<int>(info.output_width);
  layout.height = static_cast<int>(info.output_height);
  if (!info.quantize_colors) return layout;
  layout.format = JpegPixels::Indexed8;
  for (int i = 0; i < info.actual_number_of_colors; ++i) {
    std::uint32_t r, g, b;
    if (info.out_color_components == 1) {
      r = g = b = info.colormap[0][i];
    } else {
      r = info.colormap[0][i];
      g = info.colormap[1][i];
      b = info.colormap[2][i];
    }
    layout.palette.push_back(r << 16 | g << 8 | b);
  }
  return layout;
}

}  // namespace

EJPEG::EJPEG(int messageNumber)
    : EInvalidGraphic(FormatNumber(texts::kJpegError, messageNumber)), number_(messageNumber) {}

JpegHeader ReadJpegHeader(const std::uint8_t* data, std::size_t size) {
  Decompressor jpeg;
  if (!OpenHeader(jpeg, data, size)) throw EJPEG(jpeg.LastError());
  const jpeg_decompress_struct& info = jpeg.Info();
  return {static_cast<int>(info.image_width), static_cast<int>(info.image_height), info.num_components,
          jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&info)) != FALSE};
}

void DecodeJpeg(const std::uint8_t* data, std::size_t size, bool quantizeColour, JpegCanvas& canvas) {
  Decompressor jpeg;
  StartDecoding(jpeg, data, size, quantizeColour);
  std::ptrdiff_t stride = 0;
  std::uint8_t* top = canvas.Allocate(LayoutOf(jpeg.Info()), stride);
  if (!ReadRows(jpeg, top, stride)) {
    ClearRowsLeft(jpeg.Info(), top, stride);
    throw EJPEG(jpeg.LastError());
  }
}

void DecodeJpegRows(const std::uint8_t* data, std::size_t size, bool quantizeColour, JpegRows& rows) {
  Decompressor jpeg;
  StartDecoding(jpeg, data, size, quantizeColour);
  const jpeg_decompress_struct& info = jpeg.Info();
  rows.Begin(LayoutOf(info));
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(info.output_width) * info.output_components);
  if (!ReadWantedRows(jpeg, rows, buffer.data(), !info.quantize_colors)) throw EJPEG(jpeg.LastError());
}

}  // namespace platform
