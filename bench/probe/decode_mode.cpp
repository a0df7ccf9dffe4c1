// The mode decode: the program's own JPEG reader in this process, and the
// shrinking of its result into the preview's size.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/formats/jpeg_reader.h"
#include "platform/system/errors.h"
#include "platform/system/handles.h"
#include "probe/modes.h"
#include "probe/probe.h"
#include "window_reader/canvas.h"
#include "window_reader/process_memory.h"

namespace bench {
namespace {

// What the program decodes into: a top-down 24-bit bitmap section.
class SectionCanvas : public platform::JpegCanvas {
 public:
  std::uint8_t* Allocate(const platform::JpegLayout& layout, std::ptrdiff_t& stride) override {
    canvas_.emplace(layout.width, layout.height, 24);
    if (!canvas_->Valid()) Die("CreateDIBSection failed");
    stride = (static_cast<std::ptrdiff_t>(layout.width) * 24 + 31) / 32 * 4;
    return static_cast<std::uint8_t*>(canvas_->Pixels());
  }
  const window_reader::Canvas& Canvas() const { return *canvas_; }

 private:
  std::optional<window_reader::Canvas> canvas_;
};

std::size_t WorkingSet(bool peak) {
  const window_reader::ProcessMemory memory = window_reader::MemoryOf(GetCurrentProcess());
  return peak ? memory.peak_working_set : memory.working_set;
}

}  // namespace

// VARIANT "direct": StretchBlt from the decoded 24-bit section straight into
// the 32-bit target, as the program draws. "via24": StretchBlt into a 24-bit
// bitmap of the target's size first (same format, so GDI need not convert the
// whole source), then BitBlt that small bitmap into the target.
int DecodeMode(const std::wstring& path, int runs, const std::wstring& variant) {
  std::vector<std::uint8_t> bytes;
  {
    const platform::UniqueFile file(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) Die("cannot open the file");
    LARGE_INTEGER size;
    GetFileSizeEx(file.Get(), &size);
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  }

  // The target: a 32-bit bitmap the size of the fitted picture, the format
  // of the window surface Wine paints into on a 24-bit X screen.
  const int target_width = 180, target_height = 101;
  const window_reader::Canvas target(target_width, target_height, 32);
  if (!target.Valid()) Die("cannot make a memory bitmap");
  const bool via24 = variant == L"via24";

  const std::size_t before = WorkingSet(false);
  std::vector<double> decode, stretch;
  for (int run = 0; run < runs; ++run) {
    SectionCanvas decoded_canvas;
    const double start = Now();
    try {
      platform::DecodeJpeg(bytes.data(), bytes.size(), false, decoded_canvas);
    } catch (const platform::Exception& error) {
      std::fprintf(stderr, "bench_probe: %s\n", error.what());
      return 1;
    }
    const double decoded = Now();
    const window_reader::Canvas& source = decoded_canvas.Canvas();
    if (via24) {
      const window_reader::Canvas small(target_width, target_height, 24);
      if (!small.Valid()) Die("cannot make a memory bitmap");
      SetStretchBltMode(small.Dc(), COLORONCOLOR);
      StretchBlt(small.Dc(), 0, 0, target_width, target_height, source.Dc(), 0, 0, source.Width(), source.Height(),
                 SRCCOPY);
      BitBlt(target.Dc(), 0, 0, target_width, target_height, small.Dc(), 0, 0, SRCCOPY);
    } else {
      SetStretchBltMode(target.Dc(), COLORONCOLOR);
      StretchBlt(target.Dc(), 0, 0, target_width, target_height, source.Dc(), 0, 0, source.Width(), source.Height(),
                 SRCCOPY);
    }
    GdiFlush();
    const double stretched = Now();
    decode.push_back(decoded - start);
    stretch.push_back(stretched - decoded);
  }
  PrintResult("decode", decode);
  PrintResult("stretch", stretch);
  std::printf("PEAK-GROWTH %zu\n", WorkingSet(true) - before);
  return 0;
}

}  // namespace bench
