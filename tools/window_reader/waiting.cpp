#include "window_reader/waiting.h"

namespace window_reader {

bool WaitUntil(const std::function<bool()>& condition, DWORD timeout_ms, DWORD poll_ms) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() - start >= timeout_ms) return condition();
    Sleep(poll_ms);
  }
}

}  // namespace window_reader
