// The mode decode: libjpeg alone in this process, under the same Wine as the
// program, with the settings the program decodes with: the floor of what a
// view of the JPEG can cost here, whatever the program does with the rows.
#include <windows.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "platform/system/handles.h"
#include "probe/modes.h"
#include "probe/probe.h"
#include "window_reader/process_memory.h"

namespace bench {
namespace {

struct ErrorJump {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnError(j_common_ptr info) {
  ErrorJump* errors = reinterpret_cast<ErrorJump*>(info->err);
  std::longjmp(errors->jump, 1);
}

std::size_t WorkingSet(bool peak) {
  const window_reader::ProcessMemory memory = window_reader::MemoryOf(GetCurrentProcess());
  return peak ? memory.peak_working_set : memory.working_set;
}

std::vector<std::uint8_t> ReadWhole(const std::wstring& path) {
  const platform::UniqueFile file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) Die("cannot open the file");
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size)) Die("cannot size the file");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()) {
    Die("cannot read the file");
  }
  return bytes;
}

// Decodes BYTES whole, every row into one reused row buffer, with the
// program's settings: full size, the float DCT, fancy upsampling, block
// smoothing, 24-bit BGR (djpeg writes RGB). False when libjpeg reported an error.
bool DecodeRows(const std::vector<std::uint8_t>& bytes) {
  jpeg_decompress_struct info{};
  ErrorJump errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.scale_num = 1;
  info.scale_denom = 1;
  info.dct_method = JDCT_FLOAT;
  info.do_fancy_upsampling = TRUE;
  info.do_block_smoothing = TRUE;
  info.buffered_image = FALSE;
  info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  // The row lives in libjpeg's pool, as djpeg's does: nothing of this frame
  // changes between the jump's setting and a jump back.
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * static_cast<JDIMENSION>(info.output_components), 1);
  while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, row, 1);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

int DecodeMode(const std::wstring& path, int runs) {
  const std::vector<std::uint8_t> bytes = ReadWhole(path);
  const std::size_t before = WorkingSet(false);
  std::vector<double> decode;
  for (int run = 0; run < runs; ++run) {
    const double start = Now();
    if (!DecodeRows(bytes)) {
      std::fprintf(stderr, "bench_probe: libjpeg could not decode the file\n");
      return 1;
    }
    decode.push_back(Now() - start);
  }
  PrintResult("decode", decode);
  std::printf("PEAK-GROWTH %zu\n", WorkingSet(true) - before);
  return 0;
}

}  // namespace bench
