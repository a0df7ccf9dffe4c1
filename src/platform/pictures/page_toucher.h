// The first touch of a new page costs the system far more than writing to it
// afterwards. A worker thread takes that cost for a fresh block on the second
// core while this thread fills the block from its start: the worker touches
// the pages from the end down, this thread hands pages over to itself from
// the start up before it writes to them, and the two meet in between.
//
// No page is ever reached by both threads without an order between them, as
// the C++ memory model defines it ([intro.races], [atomics.order]): each page
// belongs either to the worker or to the writer, decided by two
// sequentially consistent atomics that each side stores and then reads
// (see page_toucher.cpp).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/system/handles.h"

namespace platform {

class PageToucher {
 public:
  PageToucher() = default;
  // Finishes the worker: it never outlives the toucher, nor, as long as the
  // toucher goes before the memory it touches, that memory.
  ~PageToucher() { Finish(); }
  PageToucher(const PageToucher&) = delete;
  PageToucher& operator=(const PageToucher&) = delete;

  // Starts touching the SIZE bytes at DATA (once): fresh memory that holds
  // only zero bytes, which the worker writes again as they are. Without a
  // thread (the system refuses one) nothing is touched ahead, and nothing
  // else changes.
  void Start(std::uint8_t* data, std::size_t size);
  // This thread is about to write below byte END: the pages there are its
  // own from now on. Waits while the worker is on one of them, which it
  // leaves at once; the worker touches none of them afterwards. Call it
  // before every write to the block.
  void HandOver(std::size_t end) noexcept;
  // Hands the whole block over and waits for the worker to end. Does
  // nothing without a worker.
  void Finish();

  // Whether the worker is running (for tests).
  bool Running() const { return static_cast<bool>(thread_); }

 private:
  static unsigned long __stdcall Run(void* self);

  static constexpr std::size_t kNoPage = ~std::size_t{0};
  // A page's first touch takes a few microseconds; a pause about 10 to 100
  // nanoseconds.
  static constexpr int kSpinsBeforeYield = 200;

  std::uint8_t* data_ = nullptr;
  std::size_t pageSize_ = 0;
  std::size_t pages_ = 0;
  // Pages [0, writerPages_) are the writer's; only the writer changes it.
  std::atomic<std::size_t> writerPages_{0};
  // The page that the worker has claimed and may be touching, or kNoPage.
  std::atomic<std::size_t> workerPage_{kNoPage};
  UniqueThread thread_;
};

}  // namespace platform
