/*
 * Collects facts about the running Windows, both as fields for the runner's choices and as
 * finished lines for the report. GatherSystemFacts calls one helper for each subject, and the
 * order of its calls is the order of the lines. ReadVersion has to come first, since the edition
 * lookup needs the version it fills in. A call that this Windows lacks, or that is forced off,
 * changes the wording of its line but does not stop the rest.
 */
#include "runner/system_facts.h"

#include <windows.h>

#include "runner/system_call.h"
#include "runner/win_text.h"

namespace runner {

namespace {

using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOEXW*);
using GetProductInfoCall = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, DWORD*);
using IsWow64ProcessCall = BOOL(WINAPI*)(HANDLE, BOOL*);
using LcidToLocaleNameCall = int(WINAPI*)(LCID, wchar_t*, int, DWORD);
using WineGetVersionCall = const char*(__cdecl*)();

// Fills the fields, the report line and the version structure that EditionLine uses later. The
// structure's size has to be set before either call, as both use it to tell which form of the
// structure they were given.
void ReadVersion(bool forced, SystemFacts& facts, OSVERSIONINFOEXW& version) {
  version = {};
  version.dwOSVersionInfoSize = sizeof version;
  // GetVersionExW lies from 8.1 on to a program that does not declare the
  // newer versions; RtlGetVersion tells the truth.
  const auto rtl = forced ? nullptr : SystemCall<RtlGetVersionCall>(L"ntdll.dll", "RtlGetVersion");
  // RtlGetVersion returns an NTSTATUS, where 0 is success. A missing, forced-off or failed call
  // all lead to GetVersionExW.
  const bool from_rtl = rtl && rtl(&version) == 0;
  if (!from_rtl) GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version));
  facts.major = version.dwMajorVersion;
  facts.minor = version.dwMinorVersion;
  facts.build = version.dwBuildNumber;
  std::string line =
      "Windows: " + std::to_string(facts.major) + "." + std::to_string(facts.minor) + "." + std::to_string(facts.build);
  // The service pack text is empty on a Windows without one, and then no trailing space is added.
  if (version.szCSDVersion[0]) line += " " + Utf8(version.szCSDVersion);
  line += from_rtl ? " (RtlGetVersion)"
          : forced ? " (GetVersionExW: RtlGetVersion not used)"
                   : " (GetVersionExW: no RtlGetVersion)";
  facts.lines.push_back(line);
}

// Gives null for a type not in the list. EditionLine then says "other" and prints the number as
// well, so the type can still be identified from the report.
const char* ProductName(DWORD type) {
  switch (type) {
    case 0x01:
      return "Ultimate";
    case 0x02:
      return "Home Basic";
    case 0x03:
      return "Home Premium";
    case 0x04:
      return "Enterprise";
    case 0x06:
      return "Business";
    case 0x07:
      return "Server Standard";
    case 0x08:
      return "Server Datacenter";
    case 0x0A:
      return "Server Enterprise";
    case 0x0B:
      return "Starter";
    case 0x1B:
      return "Enterprise N";
    case 0x30:
      return "Professional";
    case 0x31:
      return "Professional N";
    case 0x48:
      return "Enterprise Evaluation";
    case 0x62:
      return "Home N";
    case 0x63:
      return "Home China";
    case 0x64:
      return "Home Single Language";
    case 0x65:
      return "Home";
    case 0x79:
      return "Education";
    case 0x7D:
      return "Enterprise LTSC";
    case 0xA1:
      return "Pro for Workstations";
    default:
      return nullptr;
  }
}

// GetProductInfo is asked with the version ReadVersion found, service pack included. Forced off,
// missing and failed each get their own wording, so the report shows why the edition is unknown.
std::string EditionLine(bool forced, const OSVERSIONINFOEXW& version) {
  const auto call = forced ? nullptr : SystemCall<GetProductInfoCall>(L"kernel32.dll", "GetProductInfo");
  if (!call)
    return forced ? "Edition: unknown: no GetProductInfo (forced: as if it were missing)"
                  : "Edition: unknown: no GetProductInfo";
  DWORD type = 0;
  if (!call(version.dwMajorVersion, version.dwMinorVersion, version.wServicePackMajor, version.wServicePackMinor,
            &type)) {
    return "Edition: unknown: GetProductInfo failed";
  }
  const char* name = ProductName(type);
  return std::string("Edition: ") + (name ? name : "other") + " (" + Hex32(type) + ")";
}

// A 64-bit program runs only on 64-bit Windows, so the x64 build needs no call. The x86 build has
// to ask whether it runs under WoW64; if IsWow64Process is missing or fails, wow64 keeps its FALSE
// and Windows is reported as 32-bit.
std::string BitnessLine(SystemFacts& facts) {
  if (sizeof(void*) == 8) {
    facts.windows_64bit = true;
    return "Bitness: 64-bit Windows, the runner runs as x64";
  }
  BOOL wow64 = FALSE;
  const auto call = SystemCall<IsWow64ProcessCall>(L"kernel32.dll", "IsWow64Process");
  if (call) call(GetCurrentProcess(), &wow64);
  facts.windows_64bit = wow64 != FALSE;
  return wow64 ? "Bitness: 64-bit Windows, the runner runs as x86 through WoW64"
               : "Bitness: 32-bit Windows, the runner runs as x86";
}

std::string LanguageLine() {
  const LANGID language = GetUserDefaultUILanguage();
  // A LANGID has 16 bits, so the four leading zeros after "0x" are cut: 0x00000411 becomes 0x0411.
  std::string line = "UI language: " + Hex32(language).replace(2, 4, "");
  const auto call = SystemCall<LcidToLocaleNameCall>(L"kernel32.dll", "LCIDToLocaleName");
  wchar_t name[85] = {};  // LOCALE_NAME_MAX_LENGTH
  // The result is the length written, with 0 for failure. The number is reported even when no name
  // is found.
  if (call && call(MAKELCID(language, SORT_DEFAULT), name, 85, 0) > 0) return line + " " + Utf8(name);
  return line + (call ? " (no name)" : " (no LCIDToLocaleName)");
}

// The export's presence alone decides; the function is called only for the version text.
void ReadWine(SystemFacts& facts) {
  // Wine's ntdll exports its own version call; Windows' does not.
  const auto call = SystemCall<WineGetVersionCall>(L"ntdll.dll", "wine_get_version");
  facts.under_wine = call != nullptr;
  if (call) facts.wine_version = call();
  facts.lines.push_back(facts.under_wine ? "Wine: yes, " + facts.wine_version : "Wine: no");
}

}  // namespace

SystemFacts GatherSystemFacts(const std::set<std::string>& forced) {
  SystemFacts facts;
  // Not set here: ReadVersion clears and fills it before EditionLine reads it.
  OSVERSIONINFOEXW version;
  ReadVersion(forced.count("version") > 0, facts, version);
  facts.lines.push_back(EditionLine(forced.count("edition") > 0, version));
  facts.lines.push_back(BitnessLine(facts));
  facts.ansi_code_page = GetACP();
  facts.lines.push_back("ANSI code page: " + std::to_string(facts.ansi_code_page) +
                        ", OEM code page: " + std::to_string(GetOEMCP()));
  facts.lines.push_back(LanguageLine());
  AddScreenFacts(forced, facts.lines);
  ReadWine(facts);
  return facts;
}

}  // namespace runner
