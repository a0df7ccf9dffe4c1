// Another process seen from outside: the memory figures the system reports
// for it (under Wine: its anonymous resident memory and its resident set,
// from /proc), and what only the process's own memory and the system's
// internal lists tell: its current directory, its GDI objects and its open
// handles. The layouts those readers rely on are set out, for each bitness,
// in process_memory.cpp, the one place that reads them; a reader that does
// not find there what it expects answers "not known" instead of a figure read
// at the wrong place.
#pragma once

#include <windows.h>

#include <string>

namespace window_reader {

struct ProcessMemory {
  bool known = false;
  SIZE_T pagefile = 0;          // PagefileUsage: private memory
  SIZE_T peak_pagefile = 0;     // PeakPagefileUsage
  SIZE_T working_set = 0;       // WorkingSetSize
  SIZE_T peak_working_set = 0;  // PeakWorkingSetSize
};
// Of the process PROCESS, which needs PROCESS_QUERY_INFORMATION and
// PROCESS_VM_READ access.
ProcessMemory MemoryOf(HANDLE process);
// Of the process PROCESS_ID; not known when it cannot be opened.
ProcessMemory MemoryOf(DWORD process_id);

// The current directory of the process PROCESS_ID as the process itself
// keeps it (its process parameters' CurrentDirectory.DosPath, which ends in
// a backslash). The process is of this program's own architecture: the x64
// program read by the x64 tests, the x86 one by the x86 tests, on a 32-bit
// Windows and through WoW64 alike. Empty, with the reason in WHY, when it
// cannot be read or the process's structures are not laid out as expected.
std::wstring CurrentDirectoryOf(DWORD process_id, std::string* why = nullptr);

// The used entries of the GDI handle table of PROCESS (opened with
// PROCESS_QUERY_INFORMATION and PROCESS_VM_READ): its GDI objects, for a
// system whose GetGuiResources does not count them. -1 when the table cannot
// be found or read, or is in none of the layouts known here.
long GdiTableCount(HANDLE process);

// The open handles of the process PROCESS_ID, counted in the system's list of
// every open handle (for a system whose GetProcessHandleCount gives none); -1
// when the system gives no list.
long HandlesInSystemList(DWORD process_id);

}  // namespace window_reader
