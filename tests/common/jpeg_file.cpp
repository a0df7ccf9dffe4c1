#include "common/jpeg_file.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>

#include <jpeglib.h>

namespace test_files {

Bytes EncodeJpeg(const JpegSamples& picture, bool progressive, int quality) {
  JpegEncoding encoding;
  encoding.progressive = progressive;
  encoding.quality = quality;
  return EncodeJpeg(picture, encoding);
}

Bytes EncodeJpeg(const JpegSamples& picture, const JpegEncoding& encoding) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  switch (picture.colours) {
    case JpegColours::kGrey:
      info.input_components = 1;
      info.in_color_space = JCS_GRAYSCALE;
      break;
    case JpegColours::kRgb:
      info.input_components = 3;
      info.in_color_space = JCS_RGB;
      break;
    case JpegColours::kCmyk:
      info.input_components = 4;
      info.in_color_space = JCS_CMYK;
      break;
  }
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, encoding.quality, TRUE);
  if (picture.colours == JpegColours::kRgb) {
    info.comp_info[0].h_samp_factor = encoding.horizontal_sampling;
    info.comp_info[0].v_samp_factor = encoding.vertical_sampling;
  }
  info.restart_in_rows = encoding.restart_rows;
  if (encoding.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  const std::size_t row_size = static_cast<std::size_t>(picture.width) * info.input_components;
  while (info.next_scanline < info.image_height) {
    // libjpeg takes rows through a non-const pointer but only reads them.
    JSAMPROW rows[1] = {const_cast<JSAMPLE*>(picture.samples.data() + info.next_scanline * row_size)};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

}  // namespace test_files
