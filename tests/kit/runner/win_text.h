// Text and files for the runner's Windows side: the plain parts work in
// UTF-8, the system in UTF-16; the conversions and the few file and console
// calls that every other part needs, once.
#pragma once

#include <string>

namespace runner {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& text);

// The whole file at PATH; false when it cannot be read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);
// PATH holding exactly BYTES, flushed to disk before it returns, since a
// run cut off right after must find it there.
bool WriteWholeFile(const std::wstring& path, const std::string& bytes);

// A line on the console (as text a console shows, whatever its code page)
// or in the file or pipe the output goes to (UTF-8).
void Say(const std::string& line);

bool FolderExists(const std::wstring& path);
// PATH and every missing folder above it.
bool MakeFolders(const std::wstring& path);
// PATH without its last part ("C:\kit\x64\kit_runner.exe" → "C:\kit\x64").
std::wstring ParentOf(const std::wstring& path);
// The Windows folder, without a trailing backslash.
std::wstring WindowsFolder();
// An absolute path for PATH, relative to the current folder.
std::wstring AbsolutePath(const std::wstring& path);
// "0x" and eight hex digits.
std::string Hex32(unsigned long value);

}  // namespace runner
