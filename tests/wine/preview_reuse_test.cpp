// One program through many pictures. Whatever came before (a larger
// picture, one of another shape, a failed load, an empty file), each picture
// shows exactly as a fresh program shows it, with no rows of an earlier
// picture left in it; and the memory of the picture replaced is back with
// the system as soon as the change is over.
#include <windows.h>

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>

#include <map>
#include <string>
#include <vector>

#include "support/preview_test.h"
#include "window_reader/process_memory.h"
#include "window_reader/report_text.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr Quadrants kOtherColours = {kBlue, kYellow, kRed, kGreen};

using PreviewReuse = PreviewTest;

TEST_F(PreviewReuse, EachPictureShowsAsInAFreshProgramWhateverCameBefore) {
  struct Picture {
    const wchar_t* name;
    Bytes bytes;
    std::vector<std::wstring> messages;  // what choosing it in a fresh program says
  };
  const Bytes big_jpeg = JpegFile(1600, 1200, kFourColours);
  // Cut inside its pixel data: the decoder completes the picture itself, in
  // grey, where a reused store still holds the picture before.
  const Bytes cut_jpeg(big_jpeg.begin(), big_jpeg.begin() + static_cast<std::ptrdiff_t>(big_jpeg.size() * 3 / 5));
  const std::vector<Picture> pictures = {
      {L"a-big.jpg", big_jpeg, {}},
      {L"b-small.bmp", BitmapFile(64, 48, kOtherColours, {.bits = 24}), {}},
      {L"c-portrait.jpg", JpegFile(1000, 1800, kOtherColours), {}},
      {L"d-big.bmp", BitmapFile(1700, 1100, kFourColours, {.bits = 24}), {}},
      {L"e-cut.jpg", cut_jpeg, {}},
      {L"f-empty.bmp", {}, {}},
      {L"g-empty.jpg", {}, {JpegErrorText(JERR_INPUT_EMPTY)}},
      {L"h-palette.bmp", BitmapFile(900, 700, kOtherColours, {.bits = 8, .table_size = 16}), {}},
      {L"i-grey.jpg", JpegFile(800, 600, kGreys, JpegKind::kGrayscale), {}},
  };
  const wchar_t* failing = L"x-bitmap-inside.jpg";
  for (const Picture& picture : pictures) ASSERT_NO_FATAL_FAILURE(Put(picture.name, picture.bytes));
  ASSERT_NO_FATAL_FAILURE(Put(failing, pictures[1].bytes));

  // Each picture as a program started afresh shows it.
  std::map<std::wstring, BoxOnScreen> fresh;
  std::map<std::wstring, std::vector<std::wstring>> messages;
  for (const Picture& picture : pictures) {
    messages[picture.name] = picture.messages;
    SCOPED_TRACE(Narrow(picture.name));
    ASSERT_NO_FATAL_FAILURE(Start());
    const BoxOnScreen neutral(parts_.form);
    const Choice choice = Choose(parts_, picture.name);
    ASSERT_TRUE(choice.handled);
    ASSERT_EQ(Describe(picture.messages), Describe(choice.Messages()));
    fresh.emplace(picture.name, SettledBox(parts_.form, neutral));
    picker_.reset();
  }

  // One program through all of them: larger and smaller, other shapes and
  // kinds, empty files, and a failed load that leaves the picture before.
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::vector<std::wstring> sequence = {
      L"a-big.jpg", L"b-small.bmp", L"c-portrait.jpg", failing,       L"d-big.bmp",      L"e-cut.jpg",   L"f-empty.bmp",
      L"a-big.jpg", L"g-empty.jpg", L"h-palette.bmp",  L"i-grey.jpg", L"c-portrait.jpg", L"b-small.bmp", L"d-big.bmp"};
  std::wstring shown;
  for (const std::wstring& name : sequence) {
    SCOPED_TRACE("choosing " + Narrow(name) + " after " + Narrow(shown));
    const Choice choice = Choose(parts_, name);
    ASSERT_TRUE(choice.handled);
    if (name == failing) {
      EXPECT_EQ(Describe({JpegErrorText(JERR_NO_SOI)}), Describe(choice.Messages()));
    } else {
      EXPECT_EQ(Describe(messages.at(name)), Describe(choice.Messages()));
      shown = name;
    }
    EXPECT_EQ("", WaitForBox(parts_.form, fresh.at(shown))) << "the box shows otherwise than a fresh program";
  }
}

TEST_F(PreviewReuse, ThePictureReplacedGivesItsMemoryBackAtTheChange) {
  // The big picture's pixels: a 3000 x 2000 bitmap's, 18 MB.
  constexpr SIZE_T kBig = SIZE_T{12} << 20;
  constexpr SIZE_T kTolerance = SIZE_T{3} << 20;
  ASSERT_NO_FATAL_FAILURE(Put(L"big.bmp", BitmapFile(3000, 2000, kFourColours)));
  ASSERT_NO_FATAL_FAILURE(Put(L"small.bmp", BitmapFile(64, 48, kOtherColours)));
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto choose = [&](const wchar_t* name) {
    const Choice choice = Choose(parts_, name);
    ASSERT_TRUE(choice.handled && choice.Messages().empty()) << Describe(choice.Messages());
  };

  // What the program holds with the small picture shown.
  ASSERT_NO_FATAL_FAILURE(choose(L"small.bmp"));
  const ProcessMemory small = MemoryOf(picker_->ProcessId());
  ASSERT_TRUE(small.known) << "the program's memory cannot be read";

  // The big picture holds its pixels while it is shown ...
  ASSERT_NO_FATAL_FAILURE(choose(L"big.bmp"));
  ASSERT_EQ("", WaitForPreview(parts_.form, {180, 120, kFourColours, 16}));
  const ProcessMemory big = MemoryOf(picker_->ProcessId());
  ASSERT_GE(big.pagefile, small.pagefile + kBig) << "the big picture holds nothing, so this case shows nothing";

  // ... and gives them back as the small one replaces it: read at once,
  // with no wait for anything to tidy up later.
  ASSERT_NO_FATAL_FAILURE(choose(L"small.bmp"));
  const ProcessMemory after = MemoryOf(picker_->ProcessId());
  EXPECT_LE(after.pagefile, small.pagefile + kTolerance)
      << "private bytes: " << (small.pagefile >> 10) << " KB with the small picture, " << (big.pagefile >> 10)
      << " KB with the big one, " << (after.pagefile >> 10) << " KB right after going back";
  EXPECT_LE(after.working_set, small.working_set + kTolerance)
      << "working set: " << (small.working_set >> 10) << " KB with the small picture, " << (big.working_set >> 10)
      << " KB with the big one, " << (after.working_set >> 10) << " KB right after going back";
  // The big picture still shows when chosen again.
  ASSERT_NO_FATAL_FAILURE(choose(L"big.bmp"));
  EXPECT_EQ("", WaitForPreview(parts_.form, {180, 120, kFourColours, 16}));
}

}  // namespace
}  // namespace wine_test
