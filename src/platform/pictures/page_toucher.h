// The first touch of a new page costs the system far more than writing to it
// afterwards. A worker thread takes that cost for a fresh block on the second
// core while this thread fills the block from its start: the worker touches
// the pages from the end down, so the two meet somewhere in between and no
// page is touched twice for nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/system/handles.h"

namespace platform {

class PageToucher {
 public:
  PageToucher() = default;
  ~PageToucher() { Finish(); }
  PageToucher(const PageToucher&) = delete;
  PageToucher& operator=(const PageToucher&) = delete;

  // Starts touching the SIZE bytes at DATA (once). Without a thread (the
  // system refuses one) nothing is touched ahead, and nothing else changes.
  void Start(std::uint8_t* data, std::size_t size);
  // Stops the worker where it is and waits for it: call once this thread
  // has written what it needed. Does nothing without a worker.
  void Finish();

 private:
  static unsigned long __stdcall Run(void* self);

  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::atomic<bool> stop_{false};
  UniqueThread thread_;
};

}  // namespace platform
