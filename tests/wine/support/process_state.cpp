#include "support/process_state.h"

#include <cstdint>

namespace wine_test {
namespace {

// The parts of the process's structures that are read here. The test
// program reads a program of its own architecture (the x64 one, or the x86
// one in a 32-bit Windows or through WoW64, where the system gives a 32-bit
// caller the 32-bit PEB), so the layout is that of its own pointers.
constexpr std::size_t kPointer = sizeof(void*);
// PEB: four bytes of flags, padded to a pointer; Mutant, ImageBaseAddress,
// Ldr; then ProcessParameters (0x20 on x64, 0x10 on x86).
constexpr std::size_t kPebProcessParameters = 4 * kPointer;
// RTL_USER_PROCESS_PARAMETERS: four ULONGs; ConsoleHandle; ConsoleFlags,
// padded to a pointer; StandardInput, StandardOutput, StandardError; then
// CurrentDirectory.DosPath (0x38 on x64, 0x24 on x86).
constexpr std::size_t kParametersCurrentDirectory = 16 + 5 * kPointer;
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8);

struct BasicInformation {  // PROCESS_BASIC_INFORMATION
  LONG_PTR exit_status;
  void* peb_base_address;
  ULONG_PTR affinity_mask;
  LONG_PTR base_priority;
  ULONG_PTR unique_process_id;
  ULONG_PTR inherited_from_unique_process_id;
};

struct UnicodeString {  // UNICODE_STRING, in this architecture's layout
  USHORT length;        // bytes, without a terminating zero
  USHORT maximum_length;
  std::uintptr_t buffer;
};

using QueryInformationProcess = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);

template <typename T>
bool Read(HANDLE process, std::uintptr_t address, T& into) {
  SIZE_T got = 0;
  return ReadProcessMemory(process, reinterpret_cast<const void*>(address), &into, sizeof into, &got) &&
         got == sizeof into;
}

std::wstring Fail(std::string* why, const std::string& reason) {
  if (why) *why = reason + " (error " + std::to_string(GetLastError()) + ")";
  return {};
}

}  // namespace

std::wstring CurrentDirectoryOf(DWORD process_id, std::string* why) {
  const auto query = reinterpret_cast<QueryInformationProcess>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  if (!query) return Fail(why, "no NtQueryInformationProcess");
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_id);
  if (!process) return Fail(why, "OpenProcess failed");

  std::wstring directory;
  BasicInformation basic{};
  ULONG size = 0;
  std::uintptr_t parameters = 0;
  UnicodeString dos_path{};
  constexpr int kProcessBasicInformation = 0;
  if (query(process, kProcessBasicInformation, &basic, sizeof basic, &size) != 0) {
    Fail(why, "NtQueryInformationProcess failed");
  } else if (!Read(process, reinterpret_cast<std::uintptr_t>(basic.peb_base_address) + kPebProcessParameters,
                   parameters) ||
             parameters == 0) {
    Fail(why, "could not read the process parameters' address");
  } else if (!Read(process, parameters + kParametersCurrentDirectory, dos_path) || dos_path.buffer == 0 ||
             dos_path.length % 2 != 0) {
    Fail(why, "could not read the current directory's string");
  } else {
    directory.resize(dos_path.length / 2);
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(dos_path.buffer), directory.data(), dos_path.length,
                           &got) ||
        got != dos_path.length) {
      directory.clear();
      Fail(why, "could not read the current directory's text");
    }
  }
  CloseHandle(process);
  return directory;
}

}  // namespace wine_test
