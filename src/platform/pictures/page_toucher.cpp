#include "platform/pictures/page_toucher.h"

#include <windows.h>

#include <algorithm>

#include "platform/pictures/memory_block.h"

namespace platform {

// Why no page is reached by both threads at once. Both atomics are used
// with memory_order_seq_cst, so all their operations fall into one total
// order S that every thread sees alike ([atomics.order]). The worker claims
// page P by storing it in workerPage_ and then reads writerPages_; it
// touches P only if P lies above what it read. The writer hands pages over
// by storing the new count in writerPages_ and then reads workerPage_; it
// writes only once that names no page below the count. For any page the
// worker touches below the new count, the worker's read came before the
// writer's store in S, so its claim came before the writer's read too: the
// writer reads that claim, or the later store that ends it. It waits for
// that store; and the worker's stores are releases and the writer's reads
// acquires, so the touch happens before the writer's first write to the
// page ([intro.races]). A page claimed after the writer's read sees the new
// count, as the claim follows the read in S, and is left alone.

void PageToucher::Start(std::uint8_t* data, std::size_t size) {
  if (thread_ || size == 0) return;
  data_ = data;
  pageSize_ = MemoryBlock::PageSize();
  pages_ = (size + pageSize_ - 1) / pageSize_;
  writerPages_.store(0);
  workerPage_.store(kNoPage);
  thread_.Reset(CreateThread(nullptr, 64 * 1024, &PageToucher::Run, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
}

void PageToucher::HandOver(std::size_t end) noexcept {
  if (!thread_) return;
  const std::size_t pages = std::min(pages_, end / pageSize_ + (end % pageSize_ != 0));
  // Only this thread stores writerPages_, so its own last store is what it
  // reads here.
  if (pages <= writerPages_.load(std::memory_order_relaxed)) return;
  writerPages_.store(pages);
  for (int spins = 0;; ++spins) {
    const std::size_t claimed = workerPage_.load();
    if (claimed == kNoPage || claimed >= pages) return;
    // The worker is on one of these pages for the time of one write to it,
    // unless the system took its core away in between: then spinning on
    // would only keep it waiting for this one, so after a short spin this
    // thread gives its time slice up.
    if (spins < kSpinsBeforeYield) {
      YieldProcessor();
    } else {
      SwitchToThread();
    }
  }
}

void PageToucher::Finish() {
  if (!thread_) return;
  HandOver(pages_ * pageSize_);
  WaitForSingleObject(thread_.Get(), INFINITE);
  thread_.Reset();
}

unsigned long __stdcall PageToucher::Run(void* self) {
  auto& toucher = *static_cast<PageToucher*>(self);
  for (std::size_t page = toucher.pages_; page-- > 0;) {
    toucher.workerPage_.store(page);
    if (page < toucher.writerPages_.load()) break;
    // A write, so that the page is really made (a read would map a shared
    // zero page, and the first write would cost the same again). The block
    // is fresh and the page not yet the writer's: it holds zeros, and keeps
    // them.
    *static_cast<volatile std::uint8_t*>(toucher.data_ + page * toucher.pageSize_) = 0;
    toucher.workerPage_.store(kNoPage);
  }
  toucher.workerPage_.store(kNoPage);
  return 0;
}

}  // namespace platform
