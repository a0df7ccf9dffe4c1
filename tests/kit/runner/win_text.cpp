/*
 * Wraps the Windows calls for text conversion, whole files, console output and paths. Strings come
 * in and go out as UTF-8 or UTF-16 and are converted by Wide and Utf8, which Say also uses for a
 * console. Failures are told by a false or empty result, or by the unchanged path in AbsolutePath,
 * not by exceptions of its own.
 */
#include "runner/win_text.h"

#include <windows.h>

#include <cstdio>

#include "platform/system/handles.h"

namespace runner {

std::wstring Wide(const std::string& utf8) {
  // The system call treats a length of zero as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  // The first call measures, the second converts. The length is passed explicitly, so no
  // terminator is counted and zero characters inside the text are kept.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
  return text;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(length, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr, nullptr);
  return utf8;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  // With the backup privilege enabled, FILE_FLAG_BACKUP_SEMANTICS lets the file be opened whatever
  // its access list says.
  const platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return false;
  char buffer[64 * 1024];
  DWORD got = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) {
    // A successful read of zero bytes is the end of the file. A failed read leaves the loop
    // instead, and BYTES may then hold the part read so far.
    if (got == 0) return true;
    bytes.append(buffer, got);
  }
  return false;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  const platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // At most 1 MiB a call, so the size fits a DWORD: 2.5 MiB goes out as 1, 1 and 0.5.
    const DWORD chunk = static_cast<DWORD>(bytes.size() - done > (1u << 20) ? (1u << 20) : bytes.size() - done);
    DWORD wrote = 0;
    // A write that succeeds with zero bytes would otherwise repeat for ever.
    if (!WriteFile(file.Get(), bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return FlushFileBuffers(file.Get()) != FALSE;
}

void Say(const std::string& line) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0, wrote = 0;
  // Succeeds only for a console, which tells it from a file or pipe.
  if (GetConsoleMode(out, &mode)) {
    const std::wstring text = Wide(line) + L"\r\n";
    WriteConsoleW(out, text.c_str(), static_cast<DWORD>(text.size()), &wrote, nullptr);
    return;
  }
  const std::string text = line + "\r\n";
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr);
}

bool FolderExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolders(const std::wstring& path) {
  // Answers two cases at once: false for an empty path, true for a folder that exists.
  if (path.empty() || FolderExists(path)) return !path.empty();
  // For "C:\a\b" this goes up to "C:\a" and stops at "C:". The result for the parents is not
  // checked, since the last CreateDirectoryW fails without them.
  const std::wstring parent = ParentOf(path);
  // A drive root ("C:") or a share has no parent to make.
  if (!parent.empty() && parent != path && parent.size() > 2) MakeFolders(parent);
  return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::wstring ParentOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  // "C:\kit" gives "C:", without the backslash; a bare name gives an empty string.
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring WindowsFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  // If the buffer is too small the call returns the size it needs, which must not be taken as a
  // length; the path is then empty.
  std::wstring path(folder, length <= MAX_PATH ? length : 0);
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

std::wstring AbsolutePath(const std::wstring& path) {
  wchar_t full[32768];
  const DWORD length = GetFullPathNameW(path.c_str(), 32768, full, nullptr);
  if (length == 0 || length >= 32768) return path;
  // Trailing backslashes go, but three characters are kept, so that "C:\" stays the root and does
  // not become "C:", the current folder of that drive.
  std::wstring result(full, length);
  while (result.size() > 3 && result.back() == L'\\') result.pop_back();
  return result;
}

std::string Hex32(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", value);
  return text;
}

}  // namespace runner
