#include "platform/pictures/whole_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/system/encoding.h"
#include "platform/system/errors.h"
#include "platform/system/handles.h"
#include "platform/system/system_error.h"
#include "platform/system/texts.h"

namespace platform {
namespace {

// Files above this size are not read into memory.
constexpr LONGLONG kMaxFileSize = 1LL << 30;

}  // namespace

Bytes ReadWholeFile(const std::string& path) {
  UniqueFile file(
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD code = GetLastError();
    throw EFOpenError(Format(texts::kCannotOpenFile, {AnsiToUtf8(path), SystemErrorText(code)}));
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) throw EReadError(texts::kStreamReadError);
  if (size.QuadPart > kMaxFileSize) {
    throw EInvalidGraphic(FormatText(texts::kPictureTooLarge, std::to_string(size.QuadPart) + texts::kByteUnit));
  }
  Bytes bytes(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
    if (!ReadFile(file.Get(), bytes.data() + done, chunk, &read, nullptr)) throw EReadError(texts::kStreamReadError);
    if (read == 0) break;  // the file shrank meanwhile
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace platform
