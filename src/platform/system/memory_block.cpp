#include "platform/system/memory_block.h"

#include <windows.h>

#include <utility>

#include "platform/system/errors.h"

namespace platform {

MemoryBlock::MemoryBlock(std::size_t size) {
  if (size == 0) return;
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  // A size within a page of the address space's end: no system could give
  // it, and the system's own word for that is that it has no memory.
  if (size > ~std::size_t{0} - system.dwPageSize) throw SystemOutOfMemory(ERROR_NOT_ENOUGH_MEMORY);
  data_ = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (!data_) {
    const DWORD code = GetLastError();
    throw SystemOutOfMemory(code != ERROR_SUCCESS ? code : ERROR_NOT_ENOUGH_MEMORY);
  }
  size_ = size;
}

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept {
  if (this != &other) {
    Free();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MemoryBlock::~MemoryBlock() { Free(); }

void MemoryBlock::Truncate(std::size_t size) noexcept {
  if (size < size_) size_ = size;
}

void MemoryBlock::Free() noexcept {
  // Released, not only decommitted: the address range goes back too.
  if (data_) VirtualFree(data_, 0, MEM_RELEASE);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace platform
