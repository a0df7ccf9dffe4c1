// The modes of bench_probe.exe (see main.cpp); each returns the exit code.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// listing_modes.cpp
std::size_t ListFolder(const std::wstring& folder);
int ListMode(const std::wstring& folder);
int StartupMode(const std::wstring& exe, const std::wstring& folder, int runs);

// preview_modes.cpp
int ViewsMode(const std::wstring& exe, const std::wstring& reference_name, const std::wstring& name, int changes);
int ChangeMode(const std::wstring& exe, const std::wstring& reference_name, const std::wstring& from_name,
               const std::wstring& to_name, int wait_ms);

// decode_mode.cpp
int DecodeMode(const std::wstring& path, int runs);

}  // namespace bench
