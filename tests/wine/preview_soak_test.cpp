// A thousand choices in a row over a handful of pictures, bitmaps and JPEG
// pictures, with now and then a file that fails: the program's memory,
// handles and GDI objects stay where they were after the first hundred.
//
// The pictures are 640 x 480, so that a picture (or a file's contents) left
// behind at each choice would add about a megabyte each time, hundreds in
// all, far beyond the tolerance.
#include <windows.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "support/preview_test.h"
#include "window_reader/gui.h"
#include "window_reader/process_memory.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kYellow = RGB(255, 255, 0);
constexpr Quadrants kFourColours = {kRed, kGreen, kBlue, kYellow};
constexpr Quadrants kGreys = {RGB(20, 20, 20), RGB(90, 90, 90), RGB(160, 160, 160), RGB(230, 230, 230)};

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

using QueryInformationProcess = LONG(NTAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
using QuerySystemInformation = LONG(NTAPI*)(ULONG, PVOID, ULONG, PULONG);

template <typename Function>
Function FromNtdll(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

// The process's handles, from the system's list of every open handle.
long HandleCount(DWORD process_id) {
  constexpr ULONG kSystemHandleInformation = 16;
  struct Entry {
    ULONG process_id;
    BYTE type, flags;
    USHORT value;
    PVOID object;
    ULONG access;
  };
  const auto query = FromNtdll<QuerySystemInformation>("NtQuerySystemInformation");
  if (!query) return -1;
  std::vector<BYTE> buffer(1 << 20);
  ULONG needed = 0;
  LONG status;
  while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
         static_cast<LONG>(0xC0000004))  // STATUS_INFO_LENGTH_MISMATCH
    buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed));
  if (status != 0) return -1;
  const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
  const auto* entries = reinterpret_cast<const Entry*>(buffer.data() + sizeof(ULONG_PTR));
  long mine = 0;
  for (ULONG i = 0; i < count; ++i) mine += entries[i].process_id == process_id;
  return mine;
}

// The used entries of a GDI handle table at TABLE in the process, or -1. An
// entry is 24 bytes with the object's type at byte 14 (0: free) where its
// two addresses are 64 bits wide, which a 64-bit table has and a 32-bit one
// may have too; else 16 bytes with the type at byte 10. The layout taken is
// the one under which the stock objects, which every process has at the
// same handles as this one, show as used; with none, the table is not one.
long UsedTableEntries(HANDLE process, std::uint64_t table) {
  constexpr std::size_t kEntries = 0x10000;
  struct Layout {
    std::size_t entry_size, type_at;
  };
  constexpr Layout kLayouts[] = {{24, 14}, {16, 10}};
  if (table == 0 || table > std::numeric_limits<ULONG_PTR>::max()) return -1;
  const std::size_t stock[] = {LOWORD(reinterpret_cast<ULONG_PTR>(GetStockObject(WHITE_BRUSH))),
                               LOWORD(reinterpret_cast<ULONG_PTR>(GetStockObject(SYSTEM_FONT)))};
  for (const Layout& layout : kLayouts) {
    if (sizeof(void*) == 8 && layout.entry_size != 24) continue;
    std::vector<BYTE> entries(kEntries * layout.entry_size);
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<void*>(static_cast<ULONG_PTR>(table)), entries.data(),
                           entries.size(), &read))
      continue;
    const auto type = [&](std::size_t index) { return entries[index * layout.entry_size + layout.type_at]; };
    if (type(stock[0]) == 0 || type(stock[1]) == 0) continue;
    long used = 0;
    for (std::size_t i = 0; i < kEntries; ++i) used += type(i) != 0;
    return used;
  }
  return -1;
}

// The process's GDI objects: the used entries of its GDI handle table, whose
// address the process environment block holds: at 0xF8 in a 64-bit PEB, at
// 0x94 in a 32-bit one. A 32-bit process under WoW64 has a 64-bit PEB too,
// a page below its own, which may hold the address in its place.
long GdiTableCount(HANDLE process) {
  const auto query = FromNtdll<QueryInformationProcess>("NtQueryInformationProcess");
  PROCESS_BASIC_INFORMATION basic{};
  if (!query || query(process, 0 /* ProcessBasicInformation */, &basic, sizeof basic, nullptr) != 0) return -1;
  const auto peb = reinterpret_cast<ULONG_PTR>(basic.PebBaseAddress);
  SIZE_T read = 0;
  if (sizeof(void*) == 8) {
    std::uint64_t table = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<void*>(peb + 0xF8), &table, sizeof table, &read)) return -1;
    return UsedTableEntries(process, table);
  }
  std::uint32_t table = 0;
  if (ReadProcessMemory(process, reinterpret_cast<void*>(peb + 0x94), &table, sizeof table, &read)) {
    if (const long used = UsedTableEntries(process, table); used >= 0) return used;
  }
  BOOL wow64 = FALSE;
  std::uint64_t wide_table = 0;
  if (!IsWow64Process(process, &wow64) || !wow64 || peb < 0x1000 ||
      !ReadProcessMemory(process, reinterpret_cast<void*>(peb - 0x1000 + 0xF8), &wide_table, sizeof wide_table, &read))
    return -1;
  return UsedTableEntries(process, wide_table);
}

Usage UsageOf(DWORD process_id) {
  Usage usage;
  usage.memory = MemoryOf(process_id);
  usage.handles = HandleCount(process_id);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_id);
  if (!process) return usage;
  DWORD handles = 0;
  if (GetProcessHandleCount(process, &handles) && handles > 0) usage.handles = static_cast<long>(handles);
  if (const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS)) {
    usage.gdi_objects = static_cast<long>(gdi);
    usage.gdi_source = "GetGuiResources";
  } else if ((usage.gdi_objects = GdiTableCount(process)) >= 0) {
    usage.gdi_source = "its GDI handle table";
  }
  CloseHandle(process);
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
