// The desktop picture as the system keeps it; the current one read from a
// fresh process.
//
// Wine 8 caches every SystemParametersInfo value in the process that first
// reads it and never reads it again, so SPI_GETDESKWALLPAPER in a long-lived
// test process keeps answering the first value it saw. A new process reads
// the setting anew (the temporary value first, then the stored one). The test
// program itself serves as that process: started with kReaderSwitch, it
// writes the value to its standard output, as UTF-16, and ends before
// GoogleTest's main runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/system/handles.h"
#include "support/desktop_picture.h"
#include "support/registry_values.h"
#include "window_reader/child_process.h"
#include "window_reader/this_process.h"
#include "window_reader/waiting.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr wchar_t kReaderSwitch[] = L"--print-current-desktop-picture";

bool RunAsReaderIfAsked() {
  if (!wcsstr(GetCommandLineW(), kReaderSwitch)) return false;
  wchar_t picture[MAX_PATH + 1] = {};
  const UINT code = SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, picture, 0) ? 0 : 1;
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), picture, static_cast<DWORD>(wcslen(picture) * sizeof(wchar_t)), &written,
            nullptr);
  ExitProcess(code);
}

const bool kReaderMode = RunAsReaderIfAsked();

}  // namespace

std::wstring CurrentDesktopPicture() {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_handle = nullptr, write_handle = nullptr;
  if (!CreatePipe(&read_handle, &write_handle, &inherit, 0)) {
    ADD_FAILURE() << "CreatePipe failed: " << GetLastError();
    return {};
  }
  const platform::UniqueFile read_end(read_handle);
  platform::UniqueFile write_end(write_handle);
  SetHandleInformation(read_end.Get(), HANDLE_FLAG_INHERIT, 0);

  const std::wstring self = PathOfThisProgram();
  std::wstring command = L"\"" + self + L"\" " + kReaderSwitch;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = write_end.Get();
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(self.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
    ADD_FAILURE() << "could not start the desktop picture reader: " << GetLastError();
    return {};
  }
  {
    // Ended, if it does not end by itself, when it goes.
    const ChildProcess reader(started);
    write_end.Reset();

    // The path is far smaller than the pipe's buffer, so the reader ends
    // without waiting for this side to read.
    const std::optional<DWORD> code = reader.WaitForExit(kPatience);
    if (code != DWORD{0}) {
      ADD_FAILURE() << "the desktop picture reader failed (" << (code ? "exit code " : "did not end ")
                    << code.value_or(1) << ")";
      return {};
    }
  }
  std::string bytes;
  char buffer[1024];
  DWORD got = 0;
  while (ReadFile(read_end.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

std::wstring StoredDesktopPicture() {
  wchar_t value[1024] = {};
  DWORD size = sizeof value;
  const LONG status = RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kWallPaper,
                                   RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value, &size);
  if (status == ERROR_SUCCESS) return value;
  // No value stored is a state of its own, no failure.
  if (status != ERROR_FILE_NOT_FOUND) ADD_FAILURE() << "cannot read the stored desktop picture: error " << status;
  return {};
}

void SetDesktopPictures(const std::wstring& stored, const std::wstring& current) {
  std::wstring buffer = stored;
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, buffer.data(), SPIF_UPDATEINIFILE));
  buffer = current;
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, buffer.data(), 0));
  ASSERT_EQ(stored, StoredDesktopPicture());
  ASSERT_EQ(current, CurrentDesktopPicture()) << "the current desktop picture cannot be read from outside";
}

DesktopPictureRestorer::DesktopPictureRestorer() : stored_(StoredDesktopPicture()) {}

DesktopPictureRestorer::~DesktopPictureRestorer() {
  SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, stored_.data(), SPIF_UPDATEINIFILE);
}

}  // namespace wine_test
