#include "platform/pictures/pixel_store.h"

#include <windows.h>

#include <new>

#include "platform/system/errors.h"
#include "platform/system/system_error.h"

namespace platform {
namespace {

template <typename Make>
auto AsBitmapError(Make make) {
  try {
    return make();
  } catch (const SystemOutOfMemory& refused) {
    throw SystemCallError(refused.ErrorCode());
  } catch (const std::bad_alloc&) {
    // The heap ran out (for the pool's own bookkeeping). The heap sets no
    // code; lack of memory is what the system calls it.
    throw SystemCallError(ERROR_NOT_ENOUGH_MEMORY);
  }
}

}  // namespace

PooledBlock TakePixels(PictureMemory& memory, std::size_t size) {
  return AsBitmapError([&] { return memory.Take(MemoryUse::Pixels, size); });
}

MemoryBlock NewPixels(std::size_t size) {
  return AsBitmapError([&] { return MemoryBlock(size); });
}

}  // namespace platform
