// JPEG pictures through libjpeg: the header at load, the decoding at the
// first drawing, of every row into a canvas or of the rows wanted only. Errors of the library become EJPEG with its
// message number; its warnings are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/system/errors.h"

namespace platform {

class EJPEG : public EInvalidGraphic {
 public:
  explicit EJPEG(int messageNumber);
  int MessageNumber() const noexcept { return number_; }

 private:
  int number_;
};

struct JpegHeader {
  int width = 0;
  int height = 0;
  int components = 0;
  bool progressive = false;
};

// Reads the markers up to the first scan. Raises EJPEG.
JpegHeader ReadJpegHeader(const std::uint8_t* data, std::size_t size);

enum class JpegPixels {
  Bgr24,     // three bytes a pixel, blue first, as device-independent bitmaps hold them
  Indexed8,  // one byte a pixel into the palette
};

struct JpegLayout {
  int width = 0;
  int height = 0;
  JpegPixels format = JpegPixels::Bgr24;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB, for Indexed8
};

// Where the decoded rows go. Allocate is called once, when the layout is
// known, and returns the first byte of the top row; rows are `stride` bytes
// apart (negative for bottom-up storage).
class JpegCanvas {
 public:
  virtual ~JpegCanvas() = default;
  virtual std::uint8_t* Allocate(const JpegLayout& layout, std::ptrdiff_t& stride) = 0;
};

// Decodes at full size with the floating-point inverse DCT, fancy upsampling
// and block smoothing. Grayscale pictures, and colour pictures when
// quantizeColour is set, are reduced to 236 colours with Floyd-Steinberg
// dithering. Raises EJPEG; rows decoded before an error stay in the canvas,
// and the rows after them are cleared to 0.
void DecodeJpeg(const std::uint8_t* data, std::size_t size, bool quantizeColour, JpegCanvas& canvas);

// Where the rows of a decoding go when only some of them are wanted: each
// wanted row is handed over once, in order, from a buffer of one row that the
// next row overwrites.
class JpegRows {
 public:
  virtual ~JpegRows() = default;
  // Called once, when the layout is known, before any row.
  virtual void Begin(const JpegLayout& layout) = 0;
  // The first wanted row at ROW or below it; the height when none is.
  virtual int NextWanted(int row) const = 0;
  // Row ROW's pixels, packed (the layout's width of 3 or 1 bytes each).
  virtual void Take(int row, const std::uint8_t* pixels) = 0;
};

// Decodes as DecodeJpeg does and hands the wanted rows over. Rows that no one
// wants are skipped (jpeg_skip_scanlines) while that leaves the wanted ones
// exactly as a full decoding makes them: never when colours are quantized,
// since the dithering carries its error from each row into the next. The
// data is read to its end all the same, so that every error a full decoding
// raises is raised. Raises EJPEG; the rows handed over before an error stay
// handed over, and no row comes after it.
void DecodeJpegRows(const std::uint8_t* data, std::size_t size, bool quantizeColour, JpegRows& rows);

}  // namespace platform
