#include "support/program_version.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>

#include "support/registry_values.h"
#include "support/start_child.h"
#include "support/test_paths.h"
#include "window_reader/report_text.h"
#include "window_reader/this_process.h"

namespace wine_test {

namespace {

constexpr wchar_t kLayerVariable[] = L"__COMPAT_LAYER";
constexpr wchar_t kProbe[] = L"version_probe.exe";

// Wine's version names, and the layer of Windows' compatibility database
// that lies to a program the same way ("" for the system's own version).
struct KnownVersion {
  const wchar_t* name;
  const wchar_t* layer;
  int major;
};
constexpr KnownVersion kKnownVersions[] = {
    {L"win2k", L"Win2000", 5}, {L"winxp", L"WinXPSP3", 5}, {L"winvista", L"VistaRTM", 6},
    {L"win7", L"Win7RTM", 6},  {L"win8", L"Win8RTM", 6},   {L"win10", L"", 6},
};

// The program tells only these two apart (majorVersion > 5).
bool SameLayout(int a, int b) { return (a > 5) == (b > 5); }

std::string LayoutText(int major) {
  return major > 5 ? "needs the layout of Windows major version 6 or later"
                   : "needs the layout of Windows major version " + std::to_string(major);
}

// What version_probe.exe reports, as major << 8 | minor; -1 when it did not
// run, 0xFFFF when GetVersionExW failed in it.
long ProbeVersion() { return RunAndWait(window_reader::DirectoryOfThisProgram() + L"\\" + kProbe); }

std::string VersionText(long probed) {
  if (probed < 0) return "version_probe.exe did not run";
  if (probed == 0xFFFF) return "GetVersionExW failed in version_probe.exe";
  return std::to_string(probed >> 8) + "." + std::to_string(probed & 0xFF);
}

std::optional<std::wstring> Variable(const wchar_t* name) {
  SetLastError(ERROR_SUCCESS);
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::wstring();
  }
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

}  // namespace

ProgramWindowsVersion::ProgramWindowsVersion(const wchar_t* version, const wchar_t* program) : version_(version) {
  const KnownVersion* known = nullptr;
  for (const KnownVersion& k : kKnownVersions)
    if (version_ == k.name) known = &k;
  if (!known) {
    ADD_FAILURE() << "no such Windows version name: " << window_reader::Narrow(version_);
    return;
  }
  major_ = known->major;
  layer_ = known->layer;

  if (!RunningUnderWine()) {
    saved_ = Variable(kLayerVariable);
    // No layer: one set around the run must not reach the program either.
    if (layer_.empty() && !saved_) return;
    if (!SetEnvironmentVariableW(kLayerVariable, layer_.empty() ? nullptr : layer_.c_str()))
      ADD_FAILURE() << "could not set __COMPAT_LAYER: error " << GetLastError();
    return;
  }
  for (const std::wstring& exe : {std::wstring(program), std::wstring(kProbe)}) {
    const std::wstring path = L"Software\\Wine\\AppDefaults\\" + exe;
    if (!keys_.empty() && keys_.front() == path) continue;
    auto [key, status] = CreateKey(path, KEY_SET_VALUE);
    if (status == ERROR_SUCCESS) {
      keys_.push_back(path);
      status = RegSetValueExW(key.Get(), L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                              static_cast<DWORD>((wcslen(version) + 1) * sizeof(wchar_t)));
    }
    EXPECT_EQ(ERROR_SUCCESS, status) << "could not set the Windows version for " << window_reader::Narrow(exe);
  }
}

ProgramWindowsVersion::~ProgramWindowsVersion() {
  for (const std::wstring& key : keys_) RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
  if (RunningUnderWine() || major_ == 0 || (layer_.empty() && !saved_)) return;
  SetEnvironmentVariableW(kLayerVariable, saved_ ? saved_->c_str() : nullptr);
}

std::string ProgramWindowsVersion::Unmet() const {
  if (major_ == 0) return "needs a Windows version name that the tests know";
  // A name gives the same version all through the run: probed once. The
  // cases run one after another on one thread.
  static std::map<std::wstring, long> probed;
  auto found = probed.find(version_);
  if (found == probed.end()) found = probed.emplace(version_, ProbeVersion()).first;
  const long got = found->second;
  if (got >= 0 && got != 0xFFFF && SameLayout(major_, static_cast<int>(got >> 8))) return {};
  const std::string how = RunningUnderWine()
                              ? "Wine's version " + window_reader::Narrow(version_)
                              : (layer_.empty() ? std::string("no compatibility layer")
                                                : "the " + window_reader::Narrow(layer_) + " compatibility layer");
  const std::string unmet = LayoutText(major_) + ": " + how + " gave " + VersionText(got);
  // Wine gives every version it is told: there, missing it is a fault.
  if (RunningUnderWine()) ADD_FAILURE() << unmet;
  return unmet;
}

}  // namespace wine_test
