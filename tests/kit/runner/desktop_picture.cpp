#include "runner/desktop_picture.h"

#include <windows.h>

#include <cwchar>

#include "platform/system/handles.h"
#include "window_reader/owners.h"
#include "window_reader/this_process.h"

namespace runner {

void ServeAsDesktopPictureReaderIfAsked() {
  if (!std::wcsstr(GetCommandLineW(), kReaderSwitch)) return;
  wchar_t picture[MAX_PATH + 1] = {};
  const UINT code = SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, picture, 0) ? 0 : 1;
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), picture, static_cast<DWORD>(std::wcslen(picture) * sizeof(wchar_t)),
            &written, nullptr);
  ExitProcess(code);
}

namespace {

// One start of the reader: its exit code (0 when it read the picture), or a
// description of what kept it from running, in WHY.
bool ReadOnce(std::wstring& picture, std::string& why) {
  picture.clear();
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_handle = nullptr, write_handle = nullptr;
  if (!CreatePipe(&read_handle, &write_handle, &inherit, 0)) return false;
  const platform::UniqueFile read_end(read_handle);
  platform::UniqueFile write_end(write_handle);
  SetHandleInformation(read_end.Get(), HANDLE_FLAG_INHERIT, 0);

  const std::wstring self = window_reader::PathOfThisProgram();
  std::wstring command = L"\"" + self + L"\" " + kReaderSwitch;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end.Get();
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(self.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &started)) {
    why = "the reader did not start (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  const window_reader::UniqueProcess process(started.hProcess);
  const window_reader::UniqueProcess thread(started.hThread);
  write_end.Reset();
  // Read until the reader closes its end: the path fits any pipe buffer,
  // but reading first never leaves the reader waiting on a full pipe.
  std::string bytes;
  char buffer[1024];
  DWORD got = 0;
  while (ReadFile(read_end.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  if (WaitForSingleObject(process.Get(), 30000) != WAIT_OBJECT_0) {
    TerminateProcess(process.Get(), 1);
    why = "the reader did not end within 30 s";
    return false;
  }
  DWORD code = 1;
  GetExitCodeProcess(process.Get(), &code);
  picture.assign(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  if (code != 0) why = "the reader's SystemParametersInfoW failed (exit code " + std::to_string(code) + ")";
  return code == 0;
}

}  // namespace

bool ReadCurrentDesktopPicture(std::wstring& picture, std::string& why) {
  // A busy machine has been seen to fail one read now and then; three tries
  // a little apart before the group is given up.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) Sleep(1000);
    if (ReadOnce(picture, why)) return true;
  }
  return false;
}

bool PutBackCurrentDesktopPicture(const std::wstring& picture) {
  std::wstring copy = picture;
  return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, copy.data(), 0) != FALSE;
}

}  // namespace runner
