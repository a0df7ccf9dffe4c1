/*
 * Opens a file, checks its size against a limit, then reads it from the current position.
 * ReadWholeFile opens the file, reads it through ReadBytes and closes it on return. Read stops
 * early when the file ends, and ReadBytes then cuts its block to what arrived. Failed system calls
 * become exceptions that carry the system's code.
 */
#include "platform/loading/whole_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/system/encoding.h"
#include "platform/system/errors.h"
#include "platform/system/system_error.h"
#include "platform/system/texts.h"

namespace platform {
namespace {

// Files above this size are not read into memory.
constexpr LONGLONG kMaxFileSize = 1LL << 30;

// A read of the open file failed: the call's code, read before anything
// else can change it.
[[noreturn]] void ReadFailed() { throw EReadError(texts::kStreamReadError, GetLastError()); }

}  // namespace

PictureFile::PictureFile(const std::string& path)
    : file_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr)) {
  if (!file_) {
    // Fetched first, since building the message makes calls that could change it.
    const DWORD code = GetLastError();
    throw EFOpenError(Format(texts::kCannotOpenFile, {AnsiToUtf8(path), SystemErrorText(code)}), code);
  }
  LARGE_INTEGER size{};
  // A throw from here on still closes the file, as file_ is already constructed.
  if (!GetFileSizeEx(file_.Get(), &size)) ReadFailed();
  if (size.QuadPart > kMaxFileSize) {
    throw EInvalidGraphic(FormatText(texts::kPictureTooLarge, std::to_string(size.QuadPart) + texts::kByteUnit));
  }
  size_ = static_cast<std::uint64_t>(size.QuadPart);
}

std::size_t PictureFile::Read(std::uint8_t* into, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    DWORD read = 0;
    // ReadFile counts in 32 bits, so reading goes in pieces of at most 16 MiB: 40 MiB takes 16, 16
    // and 8.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 24));
    if (!ReadFile(file_.Get(), into + done, chunk, &read, nullptr)) ReadFailed();
    if (read == 0) break;  // the file shrank meanwhile
    done += read;
  }
  return done;
}

void PictureFile::Seek(std::uint64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file_.Get(), to, nullptr, FILE_BEGIN)) ReadFailed();
}

MemoryBlock ReadBytes(PictureFile& file, std::size_t count) {
  MemoryBlock bytes(count);
  bytes.Truncate(file.Read(bytes.Data(), bytes.Size()));
  return bytes;
}

MemoryBlock ReadWholeFile(const std::string& path) {
  PictureFile file(path);
  return ReadBytes(file, static_cast<std::size_t>(file.Size()));
}

}  // namespace platform
