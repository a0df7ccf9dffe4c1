/*
 * Allocates pixel memory and rethrows a refusal as SystemCallError, with the code that the caught
 * exception carried.
 */
#include "platform/drawing/pixel_store.h"

#include "platform/system/errors.h"
#include "platform/system/system_error.h"

namespace platform {

MemoryBlock NewPixels(std::size_t size) {
  try {
    return MemoryBlock(size);
  } catch (const SystemOutOfMemory& refused) {
    throw SystemCallError(refused.ErrorCode());
  }
}

}  // namespace platform
