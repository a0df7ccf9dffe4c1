// The Windows version that the programs a case starts are told, for as long
// as the object lives. Under Wine, HKCU\Software\Wine\AppDefaults\<exe>
// "Version", which Wine reads when the program starts. On Windows, the
// system's own compatibility layer for the children of this process: the
// environment variable __COMPAT_LAYER, which every child inherits.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wine_test {

// VERSION is Wine's name: "winxp" asks for major version 5, "win7" and
// "win10" for 6 or later, which is all the program tells apart. Under Wine
// it is set for PROGRAM (nuvelto.exe unless told otherwise) and for
// version_probe.exe; both are removed again on destruction. On Windows
// PROGRAM plays no part: the layer reaches every child, and the previous
// __COMPAT_LAYER (or its absence) comes back on destruction.
class ProgramWindowsVersion {
 public:
  explicit ProgramWindowsVersion(const wchar_t* version, const wchar_t* program = L"nuvelto.exe");
  ~ProgramWindowsVersion();
  ProgramWindowsVersion(const ProgramWindowsVersion&) = delete;
  ProgramWindowsVersion& operator=(const ProgramWindowsVersion&) = delete;

  // Empty when version_probe.exe, started as the program would be, gets a
  // major version of the layout asked for; else what was missing, for
  // SKIP_UNLESS_MET (support/unmet.h). On Windows a layer may not reach a
  // program (one the system does not have, or one that does not lie to
  // programs of this architecture); under Wine a miss is also a failure.
  std::string Unmet() const;

 private:
  std::wstring version_;
  int major_ = 0;                      // the major version asked for
  std::wstring layer_;                 // Windows: the layer, "" for none
  std::vector<std::wstring> keys_;     // Wine: the keys under HKCU made
  std::optional<std::wstring> saved_;  // Windows: __COMPAT_LAYER before
};

}  // namespace wine_test
