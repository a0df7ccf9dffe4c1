// A thousand choices in a row over a handful of pictures, bitmaps and JPEG
// pictures, with now and then a file that fails: the program's memory,
// handles and GDI objects stay where they were after the first hundred.
//
// The pictures are 640 x 480, so that a picture (or a file's contents) left
// behind at each choice would add about a megabyte each time, hundreds in
// all, far beyond the tolerance.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/preview_test.h"
#include "window_reader/owners.h"
#include "window_reader/process_memory.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr int kChoices = 1000;
constexpr int kSettledAfter = 100;
// Every this many choices, the failing file.
constexpr int kFailEvery = 20;
// Allowed growth between the 100th and the last choice.
constexpr SIZE_T kMemoryTolerance = SIZE_T{4} << 20;
constexpr long kCountTolerance = 8;

// Counts read from outside the program. -1: the system gives no answer.
struct Usage {
  ProcessMemory memory;
  long handles = -1;
  long gdi_objects = -1;
  const char* gdi_source = "none";
};

// What the system reports where it can; else what the system's handle list
// and the program's GDI handle table hold (process_memory.h).
Usage UsageOf(DWORD process_id) {
  Usage usage;
  usage.memory = MemoryOf(process_id);
  usage.handles = HandlesInSystemList(process_id);
  const UniqueProcess process = OpenProcessFor(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, process_id);
  if (!process) return usage;
  DWORD handles = 0;
  if (GetProcessHandleCount(process.Get(), &handles) && handles > 0) usage.handles = static_cast<long>(handles);
  if (const DWORD gdi = GetGuiResources(process.Get(), GR_GDIOBJECTS)) {
    usage.gdi_objects = static_cast<long>(gdi);
    usage.gdi_source = "GetGuiResources";
  } else if ((usage.gdi_objects = GdiTableCount(process.Get())) >= 0) {
    usage.gdi_source = "its GDI handle table";
  }
  return usage;
}

using PreviewSoak = PreviewTest;

TEST_F(PreviewSoak, AThousandChoicesLeaveMemoryHandlesAndGdiObjectsWhereTheyWere) {
  struct Picture {
    const wchar_t* name;
    Bytes bytes;
  };
  const std::vector<Picture> pictures = {
      {L"soak-24.bmp", BitmapFile(640, 480, kFourColours, {.bits = 24})},
      {L"soak-rle.bmp",
       BitmapFile(640, 480, kFourColours, {.bits = 8, .compression = BitmapLayout::Compression::kRle})},
      {L"soak-baseline.jpg", JpegFile(640, 480, kFourColours, JpegKind::kBaseline)},
      {L"soak-progressive.jpg", JpegFile(640, 480, kFourColours, JpegKind::kProgressive)},
      {L"soak-grey.jpg", JpegFile(640, 480, kGreys, JpegKind::kGrayscale)},
  };
  const wchar_t* failing = L"soak-bitmap-inside.jpg";
  for (const Picture& picture : pictures) ASSERT_NO_FATAL_FAILURE(Put(picture.name, picture.bytes));
  ASSERT_NO_FATAL_FAILURE(Put(failing, pictures[0].bytes));
  ASSERT_NO_FATAL_FAILURE(Start());

  std::vector<int> indexes;
  for (const Picture& picture : pictures) indexes.push_back(EntryIndex(parts_.combo, picture.name));
  const int failing_index = EntryIndex(parts_.combo, failing);
  ASSERT_GE(failing_index, 0);

  const std::wstring failing_text = JpegErrorText(53);
  Usage settled, last;
  int wrong = 0;
  std::string first_wrong;
  std::printf("\nchoice  private memory  working set  handles  GDI objects\n");
  for (int choice_number = 1; choice_number <= kChoices; ++choice_number) {
    const bool fail = choice_number % kFailEvery == 0;
    const Choice choice =
        Choose(parts_, fail ? failing_index : indexes[static_cast<std::size_t>(choice_number) % indexes.size()]);
    const std::vector<std::wstring> expected =
        fail ? std::vector<std::wstring>{failing_text} : std::vector<std::wstring>{};
    if (!choice.handled || choice.Messages() != expected) {
      if (wrong++ == 0) first_wrong = "choice " + std::to_string(choice_number) + ": " + Describe(choice.Messages());
      ASSERT_TRUE(choice.handled) << "the program stopped answering at choice " << choice_number;
    }
    if (choice_number % 100 == 0) {
      const Usage usage = UsageOf(picker_->ProcessId());
      std::printf("%6d  %11zu KB  %8zu KB  %7ld  %11ld\n", choice_number,
                  static_cast<std::size_t>(usage.memory.pagefile >> 10),
                  static_cast<std::size_t>(usage.memory.working_set >> 10), usage.handles, usage.gdi_objects);
      std::fflush(stdout);
      if (choice_number == kSettledAfter) settled = usage;
      last = usage;
    }
  }
  EXPECT_EQ(0, wrong) << "choices that went otherwise than expected; the first: " << first_wrong;
  EXPECT_TRUE(picker_->Running());

  ASSERT_TRUE(settled.memory.known && last.memory.known) << "the program's memory cannot be read";
  EXPECT_LE(last.memory.pagefile, settled.memory.pagefile + kMemoryTolerance) << "private memory grew";
  EXPECT_LE(last.memory.working_set, settled.memory.working_set + kMemoryTolerance) << "the working set grew";
  std::printf("GDI objects counted through %s\n", last.gdi_source);
  ASSERT_TRUE(settled.handles > 0 && last.handles > 0) << "the program's handles cannot be counted";
  ASSERT_TRUE(settled.gdi_objects > 0 && last.gdi_objects > 0) << "the program's GDI objects cannot be counted";
  EXPECT_LE(last.handles, settled.handles + kCountTolerance) << "handles grew";
  EXPECT_LE(last.gdi_objects, settled.gdi_objects + kCountTolerance) << "GDI objects grew";
}

}  // namespace
}  // namespace wine_test
