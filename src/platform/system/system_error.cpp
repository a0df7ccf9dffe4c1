#include "platform/system/system_error.h"

#include <windows.h>

#include "platform/system/encoding.h"
#include "platform/system/handles.h"
#include "platform/system/texts.h"

namespace platform {
namespace {

std::string TrimErrorDescription(std::string text) {
  while (!text.empty()) {
    const char last = text.back();
    if (last != ' ' && last != '\t' && last != '\r' && last != '\n' && last != '.') break;
    text.pop_back();
  }
  return text;
}

}  // namespace

std::string SystemErrorText(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  const UniqueLocalMemory owned(buffer);
  std::string text;
  if (length && buffer) text = WideToUtf8(std::wstring(buffer, length));
  return TrimErrorDescription(std::move(text));
}

EOSError SystemCallError(unsigned long code) {
  return EOSError(Format(texts::kSystemError, {std::to_string(code), SystemErrorText(code)}), code);
}

}  // namespace platform
