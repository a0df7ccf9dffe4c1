// The preview's memory pool in this process: a bitmap's pixels stay as a
// spare for the next picture, go back to the system when the pool is
// trimmed, and go at once with the pool; a block outlives its pool; a fresh
// block is written while a worker still touches it ahead, and keeps what is
// written. Memory that the system refuses is reported with the code the
// system gave for it. (The preview box trims its pool once the program has
// been idle: PreviewReuse.)
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/pictures/graphic.h"
#include "platform/pictures/memory_block.h"
#include "platform/pictures/page_toucher.h"
#include "platform/pictures/picture_memory.h"
#include "platform/pictures/pixel_store.h"
#include "platform/system/errors.h"
#include "platform/system/handles.h"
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

// A 3000 x 2000 bitmap's pixels: 18 MB.
constexpr SIZE_T kPicturePixels = SIZE_T{3000} * 2000 * 3;
constexpr SIZE_T kTolerance = SIZE_T{3} << 20;

SIZE_T PrivateBytes() { return MemoryOf(GetCurrentProcess()).pagefile; }

class PictureMemory : public ::testing::Test {
 protected:
  void SetUp() override { path_ = files_.Write(L"nuvelto-pool.bmp", BitmapFile(3000, 2000, kFourColours)); }

  // Loads and draws the picture, then drops it: its pixels become the spare.
  void ShowAndDrop(platform::PictureMemory& memory) {
    const auto picture = platform::LoadPictureFile(path_, 32, memory);
    const Canvas canvas(180, 120);
    picture->Draw(canvas.Dc(), {0, 0, 180, 120});
    EXPECT_TRUE(SameColour(kRed, canvas.At(10, 10), 16)) << "the picture was not drawn";
  }

  TemporaryFiles files_;
  std::string path_;
};

TEST_F(PictureMemory, TheSpareStaysUntilThePoolIsTrimmedOrGoes) {
  const SIZE_T before = PrivateBytes();
  {
    platform::PictureMemory memory;
    ShowAndDrop(memory);
    ASSERT_GE(PrivateBytes(), before + kPicturePixels * 2 / 3) << "nothing was kept, so this case shows nothing";
    memory.Trim();
    EXPECT_LE(PrivateBytes(), before + kTolerance) << "kept after the pool was trimmed";
  }
  {
    platform::PictureMemory memory;
    ShowAndDrop(memory);
    ASSERT_GE(PrivateBytes(), before + kPicturePixels * 2 / 3) << "nothing was kept, so this case shows nothing";
  }
  EXPECT_LE(PrivateBytes(), before + kTolerance) << "kept after the pool had gone";
}

// Blocks taken straight from the pool.
constexpr std::size_t kBlock = std::size_t{16} << 20;

// Whether the COUNT bytes at DATA all hold VALUE.
bool AllBytesAre(const std::uint8_t* data, std::size_t count, std::uint8_t value) {
  return std::all_of(data, data + count, [value](std::uint8_t byte) { return byte == value; });
}

// Writes VALUE into the whole of BLOCK as the readers write: a piece at a
// time, each handed over first, so that a worker touching the block ahead
// goes on meanwhile.
void FillInPieces(platform::PooledBlock& block, std::uint8_t value) {
  const std::vector<std::uint8_t> piece(std::size_t{1} << 20, value);
  for (std::size_t at = 0; at < block.Used(); at += piece.size())
    block.Write(at, piece.data(), std::min(piece.size(), block.Used() - at));
  block.Settle();
}

TEST_F(PictureMemory, ABlockThatOutlivesItsPoolKeepsItsMemoryUntilItGoes) {
  const SIZE_T before = PrivateBytes();
  platform::PooledBlock block;
  {
    platform::PictureMemory memory;
    // A fresh block: the pool goes while a worker may still touch it.
    block = memory.Take(platform::MemoryUse::Pixels, kBlock);
    ASSERT_TRUE(block);
  }
  FillInPieces(block, 0x5A);
  // The pool has gone; the block is still whole and its own.
  EXPECT_EQ(kBlock, block.Used());
  EXPECT_TRUE(AllBytesAre(block.Data(), kBlock, 0x5A)) << "the block's bytes are not what was written";
  std::memset(block.Data(), 0xA5, kBlock);
  EXPECT_GE(PrivateBytes(), before + kBlock * 2 / 3) << "the block's memory went with the pool";
  EXPECT_TRUE(AllBytesAre(block.Data(), kBlock, 0xA5));
  // With no pool to keep it as a spare, it goes back to the system.
  block = platform::PooledBlock();
  EXPECT_LE(PrivateBytes(), before + kTolerance) << "kept after the block and its pool had gone";
}

TEST_F(PictureMemory, TrimmingGivesBackTheSparesAndTheUnusedTailsOfBlocksInUse) {
  const SIZE_T before = PrivateBytes();
  platform::PictureMemory memory;
  const std::uint8_t* spare_at = nullptr;
  {
    platform::PooledBlock spare = memory.Take(platform::MemoryUse::Pixels, kBlock);
    FillInPieces(spare, 0x11);
    spare_at = spare.Data();
  }
  // The spare serves the next block of its kind that fits in it, and only it.
  {
    platform::PooledBlock again = memory.Take(platform::MemoryUse::Pixels, kBlock / 2);
    EXPECT_EQ(spare_at, again.Data()) << "the spare was not taken";
    platform::PooledBlock other = memory.Take(platform::MemoryUse::File, kBlock / 2);
    EXPECT_NE(spare_at, other.Data()) << "a block of another kind took the spare";
  }
  // A block in use of which only a quarter holds anything.
  platform::PooledBlock in_use = memory.Take(platform::MemoryUse::File, kBlock);
  FillInPieces(in_use, 0x22);
  in_use.SetUsed(kBlock / 4);
  ASSERT_GE(PrivateBytes(), before + kBlock * 2) << "the two blocks were not both held";

  memory.Trim();
  EXPECT_LE(PrivateBytes(), before + kBlock / 4 + kTolerance) << "kept after the pool was trimmed";
  EXPECT_TRUE(AllBytesAre(in_use.Data(), kBlock / 4, 0x22)) << "the part in use changed";
  // The spare is gone: the next block is fresh.
  platform::PooledBlock fresh = memory.Take(platform::MemoryUse::Pixels, kBlock);
  fresh.Settle();
  EXPECT_TRUE(AllBytesAre(fresh.Data(), kBlock, 0)) << "a block that is not fresh after the release";
}

// The worker on its own: it touches a fresh range from the end while this
// thread writes it from the start, and what this thread wrote stays, at
// every byte, however the two met.
TEST_F(PictureMemory, ARangeWrittenWhileTheWorkerTouchesItKeepsEveryByteWritten) {
  constexpr std::size_t kRange = std::size_t{64} << 20;
  const struct {
    const char* label;
    DWORD head_start_ms;  // how long the worker runs alone first
  } cases[] = {{"written at once", 0}, {"written once the worker is well on", 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const SIZE_T before = PrivateBytes();
    platform::MemoryBlock memory(kRange);
    platform::PageToucher toucher;
    toucher.Start(memory.Data(), memory.Size());
    ASSERT_TRUE(toucher.Running()) << "no worker";
    Sleep(c.head_start_ms);
    const std::size_t page = platform::MemoryBlock::PageSize();
    // A byte of every page, in a pattern of its own, from the start up.
    for (std::size_t at = 0; at < kRange; at += page) {
      toucher.HandOver(at + page);
      memory.Data()[at] = static_cast<std::uint8_t>(at / page % 251 + 1);
      memory.Data()[at + page - 1] = 0xEE;
    }
    toucher.Finish();
    EXPECT_FALSE(toucher.Running());
    std::size_t wrong = 0;
    for (std::size_t at = 0; at < kRange; at += page) {
      wrong += memory.Data()[at] != static_cast<std::uint8_t>(at / page % 251 + 1);
      wrong += memory.Data()[at + page - 1] != 0xEE;
    }
    EXPECT_EQ(0u, wrong) << "bytes written were overwritten";
    EXPECT_GE(PrivateBytes(), before + kRange * 2 / 3) << "the range was not made";
  }
}

// A worker whose block goes: the block stops it first.
TEST_F(PictureMemory, ABlockDroppedWhileItsWorkerTouchesItStopsTheWorkerFirst) {
  const SIZE_T before = PrivateBytes();
  platform::PictureMemory memory;
  for (int round = 0; round < 20; ++round) {
    platform::PooledBlock block = memory.Take(round % 2 ? platform::MemoryUse::File : platform::MemoryUse::Pixels,
                                              kBlock + static_cast<std::size_t>(round) * (std::size_t{1} << 20));
    block.HandOver(std::size_t{1} << 20);
    std::memset(block.Data(), 0x33, std::size_t{1} << 20);
  }
  memory.Trim();
  EXPECT_LE(PrivateBytes(), before + kTolerance) << "kept after every block was dropped and the pool trimmed";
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

TEST_F(PictureMemory, APixelStoreTheSystemRefusesIsAnEOSErrorWithTheSystemsOwnCode) {
  constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max();
  const struct {
    const char* label;
    std::size_t size;
  } cases[] = {
      {"more than the machine has", BeyondTheMachinesMemory()},
      {"within a page of the address space's end", kLargest - 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    platform::PictureMemory memory;
    // What an earlier call left behind must not be what is reported.
    SetLastError(ERROR_FILE_NOT_FOUND);
    try {
      platform::TakePixels(memory, c.size);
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

TEST_F(PictureMemory, AFileBlockTheSystemRefusesIsALackOfMemoryWithTheSystemsOwnCode) {
  platform::PictureMemory memory;
  SetLastError(ERROR_FILE_NOT_FOUND);
  try {
    memory.Take(platform::MemoryUse::File, BeyondTheMachinesMemory());
    ADD_FAILURE() << "the memory was given";
  } catch (const platform::SystemOutOfMemory& error) {
    EXPECT_TRUE(IsOutOfMemoryCode(error.ErrorCode())) << "code " << error.ErrorCode();
  }
}

}  // namespace
}  // namespace wine_test
