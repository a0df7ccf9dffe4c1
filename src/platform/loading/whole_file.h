// A picture file opened for reading, and read into memory in one go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/system/handles.h"
#include "platform/system/memory_block.h"

namespace platform {

// A picture file (name in the system's ANSI code page) open for reading,
// letting others read but not write it meanwhile; closed when dropped.
class PictureFile {
 public:
  // Raises EFOpenError with the system's description when it cannot be
  // opened, EReadError when its size cannot be read, EInvalidGraphic when it
  // is larger than 1 GiB.
  explicit PictureFile(const std::string& path);

  std::uint64_t Size() const { return size_; }
  // Reads up to COUNT bytes from the present position into INTO. Fewer
  // bytes only when the file ends first (it shrank meanwhile). Raises
  // EReadError.
  std::size_t Read(std::uint8_t* into, std::size_t count);
  // Moves the position to OFFSET from the start. Raises EReadError.
  void Seek(std::uint64_t offset);

 private:
  UniqueFile file_;
  std::uint64_t size_ = 0;
};

// Up to COUNT bytes of FILE from its present position, in a block of their
// own whose Size() is what was read: fewer bytes when the file ends first
// (it shrank meanwhile). Raises EReadError, and SystemOutOfMemory when the
// system has no memory for the bytes.
MemoryBlock ReadBytes(PictureFile& file, std::size_t count);

// The whole file in a block of its own (none for 0 bytes), whose Size() is
// what was read: fewer bytes than the file's size when it shrank meanwhile.
// The file is closed before returning. Raises as PictureFile, and
// SystemOutOfMemory when the system has no memory for the bytes.
MemoryBlock ReadWholeFile(const std::string& path);

}  // namespace platform
