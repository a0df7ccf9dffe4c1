#include "platform/pictures/page_toucher.h"

#include <windows.h>

#include "platform/pictures/memory_block.h"

namespace platform {

void PageToucher::Start(std::uint8_t* data, std::size_t size) {
  if (thread_ || size == 0) return;
  data_ = data;
  size_ = size;
  stop_.store(false, std::memory_order_relaxed);
  thread_.Reset(CreateThread(nullptr, 64 * 1024, &PageToucher::Run, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
}

void PageToucher::Finish() {
  if (!thread_) return;
  stop_.store(true, std::memory_order_relaxed);
  WaitForSingleObject(thread_.Get(), INFINITE);
  thread_.Reset();
}

unsigned long __stdcall PageToucher::Run(void* self) {
  auto* toucher = static_cast<PageToucher*>(self);
  const std::size_t page = MemoryBlock::PageSize();
  // An atomic OR of 0 writes each word as it finds it: a write, so the page
  // is really made (a read would map a shared zero page, and the first
  // write would cost the same again), yet the other thread's pixels, which
  // may already stand on the page, are left as they are.
  for (std::size_t at = (toucher->size_ - 1) / page * page;; at -= page) {
    if (toucher->stop_.load(std::memory_order_relaxed)) break;
    __atomic_fetch_or(reinterpret_cast<unsigned*>(toucher->data_ + at), 0u, __ATOMIC_RELAXED);
    if (at == 0) break;
  }
  return 0;
}

}  // namespace platform
