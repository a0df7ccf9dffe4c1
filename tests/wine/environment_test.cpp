// The platform the other Wine tests take for granted: Japanese code page,
// the Japanese UI font found by its own name, Wine's own fonts, the run's
// private display, a throw-away prefix cloned from the template, the
// per-program Windows version setting, and a built program under test.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/handles.h"
#include "support/fixtures.h"
#include "support/start_child.h"
#include "support/test_paths.h"
#include "support/text_ink.h"
#include "window_reader/canvas.h"
#include "window_reader/owners.h"
#include "window_reader/process_memory.h"
#include "window_reader/report_text.h"
#include "window_reader/screen.h"
#include "window_reader/this_process.h"

namespace {

using window_reader::DirectoryOfThisProgram;
using window_reader::EnvironmentVariable;
using wine_test::CreateUiFont;
using wine_test::RunAndWait;
using wine_test::SelectedFont;

// The Z: path Wine gives a Linux path.
std::wstring DosPath(const std::wstring& unix_path) {
  std::wstring path = L"Z:" + unix_path;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

// Reads a REG_SZ value; false (and empty) when it is missing or of another type.
bool ReadRegistryString(HKEY root, const wchar_t* key, const wchar_t* name, std::wstring& value) {
  value.clear();
  wchar_t buffer[1024];
  DWORD size = sizeof buffer;
  const LONG status = RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, buffer, &size);
  if (status != ERROR_SUCCESS) return false;
  value = buffer;
  return true;
}

// PATH opened for its file information only (no access asked), with FLAGS:
// FILE_FLAG_BACKUP_SEMANTICS for a folder.
platform::UniqueFile OpenForInformation(const std::wstring& path, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return platform::UniqueFile(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, flags, nullptr));
}

BY_HANDLE_FILE_INFORMATION Information(const platform::UniqueFile& file) {
  BY_HANDLE_FILE_INFORMATION info{};
  EXPECT_TRUE(GetFileInformationByHandle(file.Get(), &info)) << GetLastError();
  return info;
}

int TextWidth(HDC dc, const wchar_t* text) {
  SIZE extent{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent));
  return extent.cx;
}

TEST(Environment, AnsiCodePageIsJapanese) {
  EXPECT_EQ(932u, GetACP());
  EXPECT_EQ(932u, GetOEMCP());
  EXPECT_EQ(0x0411u, GetUserDefaultLCID());
  // "あ" is 82 A0 in code page 932.
  char bytes[4] = {};
  ASSERT_EQ(2, WideCharToMultiByte(CP_ACP, 0, L"あ", 1, bytes, sizeof bytes, nullptr, nullptr));
  EXPECT_EQ('\x82', bytes[0]);
  EXPECT_EQ('\xA0', bytes[1]);
}

TEST(Environment, JapaneseUiFontIsFoundByItsName) {
  const window_reader::Canvas dc(1, 1);
  const SelectedFont font(dc.Dc(), CreateUiFont(-12, L"ＭＳ Ｐゴシック"));

  wchar_t face[LF_FACESIZE] = {};
  ASSERT_GT(GetTextFaceW(dc.Dc(), LF_FACESIZE, face), 0);
  EXPECT_STREQ(L"ＭＳ Ｐゴシック", face);
  TEXTMETRICW metrics{};
  ASSERT_TRUE(GetTextMetricsW(dc.Dc(), &metrics));
  EXPECT_EQ(SHIFTJIS_CHARSET, metrics.tmCharSet);

  // The caption text has real glyphs, not the missing-glyph box.
  const wchar_t caption[] = L"一時変更";
  WORD glyphs[4] = {};
  ASSERT_EQ(4u, GetGlyphIndicesW(dc.Dc(), caption, 4, glyphs, GGI_MARK_NONEXISTING_GLYPHS));
  for (WORD glyph : glyphs) EXPECT_NE(0xFFFF, glyph);
  SIZE extent{};
  ASSERT_TRUE(GetTextExtentPoint32W(dc.Dc(), caption, 4, &extent));
  EXPECT_GT(extent.cx, 0);
  EXPECT_GT(extent.cy, 0);

  // The proportional face: Latin letters differ in width.
  EXPECT_LT(TextWidth(dc.Dc(), L"i"), TextWidth(dc.Dc(), L"W"));
}

int CALLBACK NoteFont(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

TEST(Environment, WineOwnFontsAreLoaded) {
  // Caption buttons are drawn with Marlett, which only Wine's font folder has.
  const window_reader::Canvas dc(1, 1);
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcscpy(wanted.lfFaceName, L"Marlett");
  bool found = false;
  EnumFontFamiliesExW(dc.Dc(), &wanted, NoteFont, reinterpret_cast<LPARAM>(&found), 0);
  EXPECT_TRUE(found);
}

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

TEST(Environment, WineDrawsWindowFrames) {
  std::wstring managed;
  EXPECT_TRUE(ReadRegistryString(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", L"Managed", managed));
  EXPECT_EQ(L"N", managed);

  auto IsCaption = [](COLORREF c) {
    return c == GetSysColor(COLOR_ACTIVECAPTION) || c == GetSysColor(COLOR_INACTIVECAPTION);
  };
  COLORREF pixel = CLR_INVALID;
  {
    // With no window manager, a window Wine leaves to the window manager has
    // no caption on the screen at all: the X root (black) shows there.
    const platform::UniqueWindow window(CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                                                        nullptr, nullptr, nullptr, nullptr));
    ASSERT_NE(nullptr, window.Get());
    ShowWindow(window.Get(), SW_SHOW);
    UpdateWindow(window.Get());
    RECT frame{};
    GetWindowRect(window.Get(), &frame);
    POINT client{0, 0};
    ClientToScreen(window.Get(), &client);
    ASSERT_GT(client.y, frame.top) << "no caption";
    const int x = (frame.left + frame.right) / 2;
    const int y = (frame.top + client.y) / 2;

    // The screen shows the drawing once Wine has flushed it to X; wait for
    // that at most 5 s.
    const window_reader::ScreenDc screen;
    for (int i = 0; i < 100; ++i) {
      PumpMessages();
      pixel = GetPixel(screen.Get(), x, y);
      if (IsCaption(pixel)) break;
      Sleep(50);
    }
  }  // the screen's device context given back, then the window destroyed
  PumpMessages();
  EXPECT_TRUE(IsCaption(pixel)) << "screen pixel in the caption: " << std::hex << pixel;
}

TEST(Environment, DisplayIsTheRunsOwnScreen) {
  const std::wstring display = EnvironmentVariable(L"DISPLAY");
  ASSERT_FALSE(display.empty());
  EXPECT_EQ(L':', display[0]) << "expected a local display";
  EXPECT_EQ(1024, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(768, GetSystemMetrics(SM_CYSCREEN));
  const window_reader::ScreenDc screen;
  ASSERT_NE(nullptr, screen.Get());
  EXPECT_EQ(32, GetDeviceCaps(screen.Get(), BITSPIXEL));
}

TEST(Environment, PrefixIsAThrowAwayCloneOfTheTemplate) {
  const std::wstring prefix = EnvironmentVariable(L"WINEPREFIX");
  ASSERT_FALSE(prefix.empty());
  EXPECT_NE(L'~', prefix[0]);
  EXPECT_EQ(std::wstring::npos, prefix.find(L"/.wine")) << "the user's default prefix";

  // C: is this prefix's drive_c.
  const platform::UniqueFile drive_c = OpenForInformation(L"C:\\", FILE_FLAG_BACKUP_SEMANTICS);
  const platform::UniqueFile prefix_drive_c =
      OpenForInformation(DosPath(prefix + L"/drive_c"), FILE_FLAG_BACKUP_SEMANTICS);
  ASSERT_TRUE(drive_c);
  ASSERT_TRUE(prefix_drive_c);
  const auto c_info = Information(drive_c);
  const auto prefix_info = Information(prefix_drive_c);
  EXPECT_EQ(c_info.nFileIndexLow, prefix_info.nFileIndexLow);
  EXPECT_EQ(c_info.nFileIndexHigh, prefix_info.nFileIndexHigh);
  EXPECT_EQ(c_info.dwVolumeSerialNumber, prefix_info.dwVolumeSerialNumber);

  // Not the template itself: it carries a stamp that clones drop.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(DosPath(prefix + L"/.nuvelto-template").c_str()));
  // The DLLs are shared with the template; the registry is the clone's own,
  // so nothing a test writes there reaches the template.
  const platform::UniqueFile kernel32 = OpenForInformation(L"C:\\windows\\system32\\kernel32.dll");
  ASSERT_TRUE(kernel32);
  EXPECT_GE(Information(kernel32).nNumberOfLinks, 2u);
  for (const wchar_t* hive : {L"/system.reg", L"/user.reg", L"/userdef.reg"}) {
    const platform::UniqueFile registry = OpenForInformation(DosPath(prefix + hive));
    ASSERT_TRUE(registry) << hive;
    EXPECT_EQ(1u, Information(registry).nNumberOfLinks) << hive;
  }
}

TEST(Environment, WindowsVersionDefaultsToSeven) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(6u, info.dwMajorVersion);
  EXPECT_EQ(1u, info.dwMinorVersion);
  EXPECT_EQ(0x0601, RunAndWait(DirectoryOfThisProgram() + L"\\version_probe.exe"));
}

TEST(Environment, WindowsVersionCanBeSetPerProgram) {
  const std::wstring probe = DirectoryOfThisProgram() + L"\\version_probe.exe";
  struct Case {
    const char* label;
    const wchar_t* version;
    long expected;
  };
  const Case cases[] = {
      {"winxp", L"winxp", 0x0501},
      {"win2k", L"win2k", 0x0500},
      {"winvista", L"winvista", 0x0600},
      {"no setting", L"", 0x0601},
  };
  for (const Case& c : cases) {
    std::optional<wine_test::ProgramWindowsVersion> reported;
    if (*c.version) reported.emplace(c.version, L"version_probe.exe");
    EXPECT_EQ(c.expected, RunAndWait(probe)) << c.label;
  }

  // This process keeps the version it started with.
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(6u, info.dwMajorVersion);
}

// The readers of another process's memory and handles
// (window_reader/process_memory.h) read this process as it knows itself:
// the layouts they rely on are the ones of the system the tests run on, in
// each configuration.
TEST(Environment, ProcessReadersFindWhatThisProcessKnowsOfItself) {
  // The current directory, as it is now and after a change.
  wchar_t started_in[MAX_PATH] = {};
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, started_in), 0u);
  for (const std::wstring& folder : {std::wstring(started_in), std::wstring(L"C:\\windows")}) {
    EXPECT_TRUE(SetCurrentDirectoryW(folder.c_str())) << GetLastError();
    std::string why;
    const std::wstring read = window_reader::CurrentDirectoryOf(GetCurrentProcessId(), &why);
    EXPECT_EQ(window_reader::Narrow(folder.back() == L'\\' ? folder : folder + L"\\"), window_reader::Narrow(read))
        << why;
  }
  SetCurrentDirectoryW(started_in);

  // Ten new brushes are ten more used entries of the GDI handle table, and
  // ten more process handles ten more entries of the system's handle list;
  // none once they are gone. Each figure is taken before any failure is
  // written, which may open handles of its own.
  const window_reader::UniqueProcess self =
      window_reader::OpenProcessFor(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, GetCurrentProcessId());
  ASSERT_TRUE(self) << GetLastError();
  std::vector<platform::UniqueBrush> brushes;
  const long gdi_before = window_reader::GdiTableCount(self.Get());
  for (int i = 0; i < 10; ++i) brushes.emplace_back(CreateSolidBrush(RGB(i, 0, 0)));
  const long gdi_with = window_reader::GdiTableCount(self.Get());
  brushes.clear();
  const long gdi_after = window_reader::GdiTableCount(self.Get());
  EXPECT_GT(gdi_before, 0) << "no GDI handle table in a known layout";
  EXPECT_EQ(gdi_before + 10, gdi_with);
  EXPECT_EQ(gdi_before, gdi_after);

  std::vector<window_reader::UniqueProcess> handles;
  const long handles_before = window_reader::HandlesInSystemList(GetCurrentProcessId());
  for (int i = 0; i < 10; ++i) handles.push_back(window_reader::OpenProcessFor(SYNCHRONIZE, GetCurrentProcessId()));
  const long handles_with = window_reader::HandlesInSystemList(GetCurrentProcessId());
  handles.clear();
  const long handles_after = window_reader::HandlesInSystemList(GetCurrentProcessId());
  EXPECT_GT(handles_before, 0) << "no list of handles";
  EXPECT_EQ(handles_before + 10, handles_with);
  EXPECT_EQ(handles_before, handles_after);

  // A process that cannot be opened is read as nothing, with the reason.
  std::string why;
  EXPECT_EQ(L"", window_reader::CurrentDirectoryOf(0, &why));
  EXPECT_NE("", why);
}

TEST(Environment, ProgramUnderTestIsBuilt) {
  const std::wstring program = wine_test::ProgramUnderTest();
  const DWORD attributes = GetFileAttributesW(program.c_str());
  ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes) << "missing: nuvelto.exe";
  EXPECT_EQ(0u, attributes & FILE_ATTRIBUTE_DIRECTORY);
  const platform::UniqueFile file(
      CreateFileW(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(file);
  char magic[2] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file.Get(), magic, 2, &read, nullptr));
  EXPECT_EQ(2u, read);
  EXPECT_EQ('M', magic[0]);
  EXPECT_EQ('Z', magic[1]);
}

}  // namespace
