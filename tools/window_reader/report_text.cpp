#include "window_reader/report_text.h"

#include <cstdio>

#include "platform/system/encoding.h"

namespace window_reader {

std::string Hex(COLORREF colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06lX", static_cast<unsigned long>(colour));
  return text;
}

std::string RectText(const RECT& rect) {
  char text[64];
  std::snprintf(text, sizeof text, "(%ld,%ld %ldx%ld)", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
  return text;
}

std::string Narrow(const std::wstring& text) { return platform::WideToUtf8(text); }

}  // namespace window_reader
