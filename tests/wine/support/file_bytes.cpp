#include "support/file_bytes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/system/handles.h"
#include "support/ansi_text.h"
#include "support/folders.h"
#include "window_reader/report_text.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

Bytes ReadFileBytes(const std::wstring& path) {
  Bytes bytes;
  const platform::UniqueFile file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) {
    ADD_FAILURE() << "cannot open " << Narrow(path) << ": error " << GetLastError();
    return bytes;
  }
  LARGE_INTEGER size{};
  GetFileSizeEx(file.Get(), &size);
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty() &&
      (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()))
    ADD_FAILURE() << "cannot read " << Narrow(path);
  return bytes;
}

void WriteFileBytes(const std::wstring& path, const Bytes& bytes) {
  const platform::UniqueFile file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file) << "cannot create " << Narrow(path) << ": error " << GetLastError();
  DWORD written = 0;
  const BOOL ok =
      bytes.empty() || WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ASSERT_TRUE(ok && (bytes.empty() || written == bytes.size())) << "cannot write " << Narrow(path);
}

TemporaryFiles::~TemporaryFiles() {
  for (const std::wstring& path : written_) DeleteFileW(path.c_str());
}

std::string TemporaryFiles::Write(const std::wstring& name, const Bytes& bytes) {
  const std::wstring path = TemporaryFolder() + name;
  WriteFileBytes(path, bytes);
  written_.push_back(path);
  return ToAnsi(path);
}

}  // namespace wine_test
