// Whole files read and written in one go, for the picture files a case puts
// in place and the files it reads back.
#pragma once

#include <string>
#include <vector>

#include "common/bytes.h"

namespace wine_test {

using test_files::Bytes;

// Reads a whole file; fails the test when it cannot.
Bytes ReadFileBytes(const std::wstring& path);
// Writes BYTES to PATH, replacing what was there; fails the test when it
// cannot.
void WriteFileBytes(const std::wstring& path, const Bytes& bytes);

// Files a case writes into the temporary folder, for the picture loader in
// this process; deleted when the object goes.
class TemporaryFiles {
 public:
  TemporaryFiles() = default;
  TemporaryFiles(const TemporaryFiles&) = delete;
  TemporaryFiles& operator=(const TemporaryFiles&) = delete;
  ~TemporaryFiles();
  // Writes the file NAME and returns its path in the ANSI code page.
  std::string Write(const std::wstring& name, const Bytes& bytes);

 private:
  std::vector<std::wstring> written_;
};

}  // namespace wine_test
