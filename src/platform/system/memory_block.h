// Committed memory straight from the system, for a picture's pixels or a
// file's bytes: large enough that the heap would hand it to the system
// anyway, and given back to the system the moment it is dropped, so that a
// picture's memory goes with the picture.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class MemoryBlock {
 public:
  MemoryBlock() = default;
  // SIZE bytes, zero-filled (none for 0). Raises SystemOutOfMemory (a
  // std::bad_alloc) with the system's code when it has no memory for them.
  explicit MemoryBlock(std::size_t size);
  MemoryBlock(MemoryBlock&& other) noexcept;
  MemoryBlock& operator=(MemoryBlock&& other) noexcept;
  MemoryBlock(const MemoryBlock&) = delete;
  MemoryBlock& operator=(const MemoryBlock&) = delete;
  ~MemoryBlock();

  std::uint8_t* Data() const { return data_; }
  // The bytes asked for, or fewer once Truncate has said so.
  std::size_t Size() const { return size_; }
  explicit operator bool() const { return data_ != nullptr; }
  // Fewer bytes than asked for turned out to hold anything (a file that
  // shrank while it was read). A larger SIZE changes nothing.
  void Truncate(std::size_t size) noexcept;

 private:
  void Free() noexcept;

  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace platform
