// Whole files read and written in one go, for the picture files a case puts
// in place and the files it reads back.
#pragma once

#include <string>

#include "common/bytes.h"

namespace wine_test {

using test_files::Bytes;

// Reads a whole file; fails the test when it cannot.
Bytes ReadFileBytes(const std::wstring& path);
// Writes BYTES to PATH, replacing what was there; fails the test when it
// cannot.
void WriteFileBytes(const std::wstring& path, const Bytes& bytes);

}  // namespace wine_test
