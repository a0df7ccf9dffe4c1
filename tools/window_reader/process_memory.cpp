#include "window_reader/process_memory.h"

#include <psapi.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "window_reader/owners.h"

namespace window_reader {
namespace {

// ---------------------------------------------------------------------------
// The layouts read here.
//
// A reader reads a process of its own architecture, with the offsets of that
// architecture: the 64-bit reader a 64-bit process; the 32-bit reader a
// 32-bit process, on a 32-bit Windows or through WoW64. Under WoW64,
// NtQueryInformationProcess gives a 32-bit caller the address of the 32-bit
// process environment block (PEB), the one the process's 32-bit code uses;
// the process has a 64-bit PEB as well, one page below it, which only the GDI
// table reader looks at.
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8);
constexpr bool k64Bit = sizeof(void*) == 8;

// The PEB's fields read here. It starts with four bytes of flags, padded to
// a pointer, then Mutant, ImageBaseAddress, Ldr and ProcessParameters.
struct PebLayout {
  std::size_t image_base_address;       // where the program's image starts: "MZ"
  std::size_t process_parameters;       // RTL_USER_PROCESS_PARAMETERS*
  std::size_t gdi_shared_handle_table;  // GdiSharedHandleTable
};
constexpr PebLayout kPeb64 = {0x10, 0x20, 0xF8};
constexpr PebLayout kPeb32 = {0x08, 0x10, 0x94};
constexpr PebLayout kPeb = k64Bit ? kPeb64 : kPeb32;
// Under WoW64, how far below the 32-bit PEB the 64-bit one lies.
constexpr std::uintptr_t kWow64PebBelow = 0x1000;

// RTL_USER_PROCESS_PARAMETERS: MaximumLength and Length (the block's size in
// bytes, its strings included), Flags and DebugFlags, four ULONGs;
// ConsoleHandle; ConsoleFlags, padded to a pointer; StandardInput,
// StandardOutput, StandardError; then CurrentDirectory, which is DosPath (a
// UNICODE_STRING) and Handle.
struct ParametersLayout {
  std::size_t current_directory;      // CurrentDirectory.DosPath
  std::size_t current_directory_end;  // past CurrentDirectory.Handle
};
constexpr ParametersLayout kParameters64 = {0x38, 0x50};
constexpr ParametersLayout kParameters32 = {0x24, 0x30};
constexpr ParametersLayout kParameters = k64Bit ? kParameters64 : kParameters32;
static_assert(kParameters.current_directory == 16 + 5 * sizeof(void*));
// Flags: the block's string buffers hold addresses, not offsets from the
// block (PROCESS_PARAMS_FLAG_NORMALIZED), as they do in a running process.
constexpr ULONG kParametersNormalized = 0x1;

struct ParametersHead {  // the four ULONGs at the block's start
  ULONG maximum_length;
  ULONG length;
  ULONG flags;
  ULONG debug_flags;
};

struct UnicodeString {  // UNICODE_STRING, in this architecture's layout
  USHORT length;        // bytes, without a terminating zero
  USHORT maximum_length;
  std::uintptr_t buffer;
};

// The GDI handle table: 0x10000 entries. An entry is 24 bytes with the
// object's type at byte 14 (0: free) where its two addresses are 64 bits
// wide, which a 64-bit table has and a 32-bit one may have too; else 16
// bytes with the type at byte 10. The layout taken is the one under which the
// stock objects, which every process has at the same handles as this one,
// show as used; with none, the table is not one.
constexpr std::size_t kGdiEntries = 0x10000;
struct GdiEntryLayout {
  std::size_t entry_size, type_at;
};
constexpr GdiEntryLayout kGdiEntryLayouts[] = {{24, 14}, {16, 10}};

// The system's list of open handles (SystemHandleInformation): a ULONG count,
// padded to a pointer, then one entry a handle, in this architecture's
// layout.
constexpr ULONG kSystemHandleInformation = 16;
struct SystemHandleEntry {
  ULONG process_id;
  BYTE type, flags;
  USHORT value;
  PVOID object;
  ULONG access;
};
// ---------------------------------------------------------------------------

struct BasicInformation {  // PROCESS_BASIC_INFORMATION
  LONG_PTR exit_status;
  void* peb_base_address;
  ULONG_PTR affinity_mask;
  LONG_PTR base_priority;
  ULONG_PTR unique_process_id;
  ULONG_PTR inherited_from_unique_process_id;
};
constexpr int kProcessBasicInformation = 0;

using QueryInformationProcess = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
using QuerySystemInformation = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);

template <typename Function>
Function FromNtdll(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

// Reads a T at ADDRESS of PROCESS. False when it could not, with the reason in
// the thread's last error (ERROR_PARTIAL_COPY for a read cut short).
template <typename T>
bool Read(HANDLE process, std::uintptr_t address, T& into) {
  SIZE_T got = 0;
  if (!ReadProcessMemory(process, reinterpret_cast<const void*>(address), &into, sizeof into, &got)) return false;
  if (got == sizeof into) return true;
  SetLastError(ERROR_PARTIAL_COPY);
  return false;
}

// The address of PROCESS's PEB (the 32-bit one for a 32-bit caller); 0 when
// the system does not say, with the NTSTATUS of the query in STATUS when
// given (0 where there is no query to ask).
std::uintptr_t PebAddress(HANDLE process, long* status = nullptr) {
  const auto query = FromNtdll<QueryInformationProcess>("NtQueryInformationProcess");
  BasicInformation basic{};
  ULONG size = 0;
  const long result = query ? query(process, kProcessBasicInformation, &basic, sizeof basic, &size) : 0;
  if (status) *status = result;
  if (!query || result != 0) return 0;
  return reinterpret_cast<std::uintptr_t>(basic.peb_base_address);
}

// Whether the PEB at PEB is laid out as kPeb says: its ImageBaseAddress
// points at the program's image, which starts with "MZ".
bool PebRecognised(HANDLE process, std::uintptr_t peb) {
  std::uintptr_t image = 0;
  WORD signature = 0;
  return Read(process, peb + kPeb.image_base_address, image) && image != 0 && Read(process, image, signature) &&
         signature == IMAGE_DOS_SIGNATURE;
}

// Whether a process parameters block with HEAD is laid out as kParameters
// says: it holds at least the fields up to CurrentDirectory, and its strings
// are at addresses.
bool ParametersRecognised(const ParametersHead& head) {
  return head.length >= kParameters.current_directory_end && head.maximum_length >= head.length &&
         (head.flags & kParametersNormalized) != 0;
}

// Gives nothing, and REASON in WHY when asked for.
std::wstring Fail(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return {};
}

// " (error N)" with the thread's last error: call it right after the failed
// Win32 call, before any other call can change it.
std::string LastErrorText() { return " (error " + std::to_string(GetLastError()) + ")"; }

// The used entries of a GDI handle table at TABLE in PROCESS, or -1 (see
// kGdiEntryLayouts).
long UsedTableEntries(HANDLE process, std::uint64_t table) {
  if (table == 0 || table > std::numeric_limits<ULONG_PTR>::max()) return -1;
  const std::size_t stock[] = {LOWORD(reinterpret_cast<ULONG_PTR>(GetStockObject(WHITE_BRUSH))),
                               LOWORD(reinterpret_cast<ULONG_PTR>(GetStockObject(SYSTEM_FONT)))};
  for (const GdiEntryLayout& layout : kGdiEntryLayouts) {
    if (k64Bit && layout.entry_size != 24) continue;
    std::vector<BYTE> entries(kGdiEntries * layout.entry_size);
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<void*>(static_cast<ULONG_PTR>(table)), entries.data(),
                           entries.size(), &read))
      continue;
    const auto type = [&](std::size_t index) { return entries[index * layout.entry_size + layout.type_at]; };
    if (type(stock[0]) == 0 || type(stock[1]) == 0) continue;
    long used = 0;
    for (std::size_t i = 0; i < kGdiEntries; ++i) used += type(i) != 0;
    return used;
  }
  return -1;
}

}  // namespace

ProcessMemory MemoryOf(HANDLE process) {
  ProcessMemory memory;
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
    memory.known = true;
    memory.pagefile = counters.PagefileUsage;
    memory.peak_pagefile = counters.PeakPagefileUsage;
    memory.working_set = counters.WorkingSetSize;
    memory.peak_working_set = counters.PeakWorkingSetSize;
  }
  return memory;
}

ProcessMemory MemoryOf(DWORD process_id) {
  const UniqueProcess process = OpenProcessFor(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, process_id);
  if (!process) return {};
  return MemoryOf(process.Get());
}

std::wstring CurrentDirectoryOf(DWORD process_id, std::string* why) {
  if (!FromNtdll<QueryInformationProcess>("NtQueryInformationProcess"))
    return Fail(why, "ntdll has no NtQueryInformationProcess");
  const UniqueProcess process = OpenProcessFor(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, process_id);
  if (!process) return Fail(why, "OpenProcess failed" + LastErrorText());

  long status = 0;
  const std::uintptr_t peb = PebAddress(process.Get(), &status);
  if (peb == 0) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(status));
    return Fail(why, std::string("NtQueryInformationProcess failed (status ") + text + ")");
  }
  if (!PebRecognised(process.Get(), peb)) return Fail(why, "the process environment block is not laid out as expected");
  std::uintptr_t parameters = 0;
  if (!Read(process.Get(), peb + kPeb.process_parameters, parameters))
    return Fail(why, "could not read the process parameters' address" + LastErrorText());
  if (parameters == 0) return Fail(why, "the process has no process parameters");
  ParametersHead head{};
  if (!Read(process.Get(), parameters, head))
    return Fail(why, "could not read the process parameters" + LastErrorText());
  if (!ParametersRecognised(head)) return Fail(why, "the process parameters are not laid out as expected");
  UnicodeString dos_path{};
  if (!Read(process.Get(), parameters + kParameters.current_directory, dos_path))
    return Fail(why, "could not read the current directory's string" + LastErrorText());
  if (dos_path.buffer == 0 || dos_path.length % 2 != 0)
    return Fail(why, "the current directory's string is not laid out as expected");

  std::wstring directory(dos_path.length / 2, L'\0');
  SIZE_T got = 0;
  if (!ReadProcessMemory(process.Get(), reinterpret_cast<const void*>(dos_path.buffer), directory.data(),
                         dos_path.length, &got))
    return Fail(why, "could not read the current directory's text" + LastErrorText());
  if (got != dos_path.length) return Fail(why, "the current directory's text was cut short");
  return directory;
}

long GdiTableCount(HANDLE process) {
  const std::uintptr_t peb = PebAddress(process);
  if (peb == 0) return -1;
  if (k64Bit) {
    std::uint64_t table = 0;
    if (!Read(process, peb + kPeb64.gdi_shared_handle_table, table)) return -1;
    return UsedTableEntries(process, table);
  }
  std::uint32_t table = 0;
  if (Read(process, peb + kPeb32.gdi_shared_handle_table, table)) {
    if (const long used = UsedTableEntries(process, table); used >= 0) return used;
  }
  // Through WoW64 the 64-bit PEB may hold the address in its place.
  BOOL wow64 = FALSE;
  std::uint64_t wide_table = 0;
  if (!IsWow64Process(process, &wow64) || !wow64 || peb < kWow64PebBelow ||
      !Read(process, peb - kWow64PebBelow + kPeb64.gdi_shared_handle_table, wide_table))
    return -1;
  return UsedTableEntries(process, wide_table);
}

long HandlesInSystemList(DWORD process_id) {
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
  const auto* entries = reinterpret_cast<const SystemHandleEntry*>(buffer.data() + sizeof(ULONG_PTR));
  long mine = 0;
  for (ULONG i = 0; i < count; ++i) mine += entries[i].process_id == process_id;
  return mine;
}

}  // namespace window_reader
