/*
 * Converts with explicit lengths, so embedded nulls are kept and no terminator is counted; an
 * empty text or a failed conversion gives an empty string.
 */
#include "support/ansi_text.h"

#include <windows.h>

namespace wine_test {

std::string ToAnsi(const std::wstring& text) {
  const int size =
      WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), size, nullptr, nullptr);
  return ansi;
}

std::wstring FromAnsi(const std::string& text) {
  // A byte yields at most one wide character, so this is large enough; the resize drops what
  // double-byte characters leave over.
  std::wstring wide(text.size(), L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                         static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(length > 0 ? length : 0));
  return wide;
}

}  // namespace wine_test
