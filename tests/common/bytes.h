// The contents of a file as the tests write and patch it.
#pragma once

#include <cstdint>
#include <vector>

namespace test_files {

using Bytes = std::vector<std::uint8_t>;

// Appends VALUE as COUNT bytes, least significant first (the byte order of
// every field in a bitmap file).
void PutLittleEndian(Bytes& out, std::uint32_t value, int count);

}  // namespace test_files
