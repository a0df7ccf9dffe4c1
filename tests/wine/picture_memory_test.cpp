// A picture's memory in this process: a picture holds what it shows and no
// more (a bitmap its pixels; a JPEG its file's bytes and the box's pixels,
// its whole picture only for a display of fewer than 8 bits a pixel), and
// gives it back to the system the moment it goes. Memory that the system
// refuses is reported with the code the system gave for it. (The preview
// box gives the previous picture's memory back at the change:
// PreviewReuse.)
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "platform/drawing/pixel_store.h"
#include "platform/pictures/graphic.h"
#include "platform/system/errors.h"
#include "platform/system/memory_block.h"
#include "support/file_bytes.h"
#include "support/picture_files.h"
#include "support/preview_box.h"
#include "support/program_texts.h"
#include "window_reader/canvas.h"
#include "window_reader/process_memory.h"
#include "window_reader/report_text.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr SIZE_T kTolerance = SIZE_T{3} << 20;

SIZE_T PrivateBytes() { return MemoryOf(GetCurrentProcess()).pagefile; }

// Loads PATH for a display of DISPLAY_BITS and draws it into a box-sized
// canvas, checking that it shows.
std::unique_ptr<platform::TGraphic> LoadAndDraw(const std::string& path, int displayBits) {
  auto picture = platform::LoadPictureFile(path, displayBits);
  const Canvas canvas(180, 135);
  EXPECT_TRUE(canvas.Valid());
  picture->Draw(canvas.Dc(), {0, 0, 180, 135});
  GdiFlush();
  EXPECT_TRUE(SameColour(kRed, canvas.At(10, 10), 48)) << "the picture was not drawn";
  return picture;
}

TEST(PictureMemory, APictureHoldsWhatItShowsAndGivesItBackWhenItGoes) {
  TemporaryFiles files;
  // A 3000 x 2000 bitmap holds its pixels, 18 MB. A 4000 x 3000 JPEG of
  // flat quadrants is a small file whose whole picture would take 12 MB at
  // 8 bits a pixel and 36 MB at 24: it holds its file and the box only,
  // unless the display has fewer than 8 bits a pixel, where the stretch
  // halftones the whole picture.
  const std::string bitmap = files.Write(L"nuvelto-memory.bmp", BitmapFile(3000, 2000, kFourColours));
  const Bytes jpeg_bytes = JpegFile(4000, 3000, kFourColours);
  const std::string jpeg = files.Write(L"nuvelto-memory.jpg", jpeg_bytes);
  constexpr SIZE_T kBitmapPixels = SIZE_T{3000} * 2000 * 3;
  constexpr SIZE_T kJpegPaletteImage = SIZE_T{4000} * 3000;
  const struct {
    const char* label;
    std::string path;
    int display_bits;
    SIZE_T at_least, at_most;  // held while it is shown, above what was held before
  } cases[] = {
      {"bitmap", bitmap, 32, kBitmapPixels * 2 / 3, kBitmapPixels + kTolerance},
      {"JPEG on a true-colour display", jpeg, 32, 0, jpeg_bytes.size() + kTolerance},
      {"JPEG on an 8-bit display, through the box too", jpeg, 8, 0, jpeg_bytes.size() + kTolerance},
      {"JPEG on a 4-bit display, halftoned from the whole picture", jpeg, 4, kJpegPaletteImage * 2 / 3,
       kJpegPaletteImage + jpeg_bytes.size() + kTolerance},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const SIZE_T before = PrivateBytes();
    auto picture = LoadAndDraw(c.path, c.display_bits);
    const SIZE_T shown = PrivateBytes();
    EXPECT_GE(shown, before + c.at_least) << "less held than the picture needs, so this case shows nothing";
    EXPECT_LE(shown, before + c.at_most) << (shown - std::min(shown, before)) / 1024 << " KB held while shown";
    picture.reset();
    EXPECT_LE(PrivateBytes(), before + kTolerance) << "kept after the picture had gone";
  }
}

// The codes by which the system says that it has no memory.
bool IsOutOfMemoryCode(unsigned long code) {
  return code == ERROR_NOT_ENOUGH_MEMORY || code == ERROR_OUTOFMEMORY || code == ERROR_COMMITMENT_LIMIT;
}

// More than the machine's memory and page file hold together, yet within
// the free address space: a request that the system refuses for want of
// memory (one beyond the address space it refuses as an invalid parameter).
std::size_t BeyondTheMachinesMemory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return std::numeric_limits<std::size_t>::max() / 2;
  const DWORDLONG wanted = (status.ullTotalPhys + status.ullTotalPageFile) * 4;
  return static_cast<std::size_t>(std::min<DWORDLONG>(wanted, status.ullAvailVirtual / 4 * 3));
}

const struct {
  const char* label;
  std::size_t size;
} kRefusedSizes[] = {
    {"more than the machine has", BeyondTheMachinesMemory()},
    {"within a page of the address space's end", std::numeric_limits<std::size_t>::max() - 10},
};

TEST(PictureMemory, APixelStoreTheSystemRefusesIsAnEOSErrorWithTheSystemsOwnCode) {
  for (const auto& c : kRefusedSizes) {
    SCOPED_TRACE(c.label);
    // What an earlier call left behind must not be what is reported.
    SetLastError(ERROR_FILE_NOT_FOUND);
    try {
      platform::NewPixels(c.size);
      ADD_FAILURE() << "the memory was given";
    } catch (const platform::EOSError& error) {
      EXPECT_TRUE(IsOutOfMemoryCode(error.ErrorCode())) << "code " << error.ErrorCode();
      std::wstring expected = SystemErrorText(error.ErrorCode());
      expected.pop_back();  // the full stop that the error box adds
      EXPECT_EQ(Narrow(expected), error.Message());
    } catch (const std::exception& error) {
      ADD_FAILURE() << "another error: " << error.what();
    }
  }
}

TEST(PictureMemory, AFileBlockTheSystemRefusesIsALackOfMemoryWithTheSystemsOwnCode) {
  for (const auto& c : kRefusedSizes) {
    SCOPED_TRACE(c.label);
    SetLastError(ERROR_FILE_NOT_FOUND);
    try {
      platform::MemoryBlock block(c.size);
      ADD_FAILURE() << "the memory was given";
    } catch (const platform::SystemOutOfMemory& error) {
      EXPECT_TRUE(IsOutOfMemoryCode(error.ErrorCode())) << "code " << error.ErrorCode();
    }
  }
}

}  // namespace
}  // namespace wine_test
