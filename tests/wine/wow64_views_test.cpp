// What the program sees of the system in each configuration it runs in, and
// that a 32-bit program on a 64-bit Windows (WoW64) sees what a 64-bit one
// would. Under WoW64 the system gives 32-bit programs views of their own of
// some registry keys and of the system folder; the registry values the
// program reads, the Windows folder and the picture folder must not be among
// them. Each case writes through the 64-bit side (the registry's 64-bit view,
// the file system with its redirection off) and starts the program. The
// group runs in every configuration (x64; x86 on a 32-bit Windows; x86 under
// WoW64), which it tells from this test program's own architecture and from
// the system: a 64-bit process's own view is the 64-bit one, and a 32-bit
// Windows has only one.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/image_cache_value.h"
#include "platform/system/handles.h"
#include "support/fixtures.h"
#include "support/picker.h"
#include "support/registry_values.h"
#include "support/start_outcome.h"
#include "support/test_paths.h"
#include "support/unmet.h"
#include "window_reader/owners.h"

namespace wine_test {
namespace {

using namespace std::string_literals;

constexpr COLORREF kAlpha = RGB(0, 160, 0), kSea = RGB(0, 64, 192), kAutumn = RGB(224, 96, 0);
constexpr wchar_t kImageCache[] = L"TranscodedImageCache";
constexpr wchar_t kGeneralKey[] = L"Software\\Microsoft\\Internet Explorer\\Desktop\\General";
constexpr wchar_t kWallpaperSource[] = L"WallpaperSource";

// The machine this test program is built for: the program under test is
// built for the same one.
constexpr WORD kOwnMachine = sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386;

// Whether PROCESS runs through WoW64. IsWow64Process is looked up, not
// imported: a 32-bit Windows without it has no WoW64.
bool IsWow64(HANDLE process) {
  using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, BOOL*);
  const auto is_wow64 = reinterpret_cast<IsWow64ProcessFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process")));
  BOOL wow64 = FALSE;
  if (is_wow64) {
    EXPECT_TRUE(is_wow64(process, &wow64)) << GetLastError();
  }
  return wow64 != FALSE;
}

// The machine a PE file is built for (IMAGE_FILE_MACHINE_*); 0 when it cannot
// be read.
WORD ImageMachine(const std::wstring& path) {
  const platform::UniqueFile file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return 0;
  IMAGE_DOS_HEADER dos{};
  IMAGE_FILE_HEADER header{};
  DWORD signature = 0, read = 0;
  const bool ok = ReadFile(file.Get(), &dos, sizeof dos, &read, nullptr) && read == sizeof dos &&
                  dos.e_magic == IMAGE_DOS_SIGNATURE &&
                  SetFilePointer(file.Get(), dos.e_lfanew, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
                  ReadFile(file.Get(), &signature, sizeof signature, &read, nullptr) &&
                  signature == IMAGE_NT_SIGNATURE && ReadFile(file.Get(), &header, sizeof header, &read, nullptr) &&
                  read == sizeof header;
  return ok ? header.Machine : 0;
}

// The file system as a 64-bit program sees it, for as long as the object
// lives: a 32-bit process under WoW64 has the system folder redirected, and
// this turns that off. Elsewhere there is nothing to turn off.
class NativeFileSystem {
 public:
  NativeFileSystem() {
    if (IsWow64(GetCurrentProcess())) {
      EXPECT_TRUE(Wow64DisableWow64FsRedirection(&previous_)) << GetLastError();
      off_ = true;
    }
  }
  ~NativeFileSystem() {
    if (off_) Wow64RevertWow64FsRedirection(previous_);
  }
  NativeFileSystem(const NativeFileSystem&) = delete;
  NativeFileSystem& operator=(const NativeFileSystem&) = delete;

 private:
  void* previous_ = nullptr;
  bool off_ = false;
};

// A registry value written through the 64-bit view of HKEY_CURRENT_USER
// (the process's own view where it has no other). The value is put back as
// it was by the RegistryValueInPlace that a case sets first.
void WriteNative(const wchar_t* key, const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
  const OpenedKey handle = CreateKey(key, KEY_SET_VALUE | KEY_WOW64_64KEY);
  ASSERT_EQ(ERROR_SUCCESS, handle.status) << "creating " << testing::PrintToString(std::wstring(key));
  const LONG set = RegSetValueExW(handle.key.Get(), name, 0, type, data.data(), static_cast<DWORD>(data.size()));
  ASSERT_EQ(ERROR_SUCCESS, set);
}

std::vector<BYTE> WideText(const std::wstring& text) {
  const BYTE* bytes = reinterpret_cast<const BYTE*>(text.c_str());
  return std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t));
}

// The value NAME of KEY as the view ACCESS (KEY_WOW64_32KEY, KEY_WOW64_64KEY
// or 0 for the process's own) gives it: type and bytes; REG_NONE and nothing
// when it is missing.
std::pair<DWORD, std::vector<BYTE>> ReadView(const wchar_t* key, const wchar_t* name, REGSAM view) {
  const OpenedKey handle = OpenKey(key, KEY_QUERY_VALUE | view);
  if (handle.status != ERROR_SUCCESS) return {};
  DWORD type = REG_NONE, size = 0;
  std::vector<BYTE> data;
  LONG status = RegQueryValueExW(handle.key.Get(), name, nullptr, &type, nullptr, &size);
  if (status == ERROR_SUCCESS) {
    data.resize(size);
    status = RegQueryValueExW(handle.key.Get(), name, nullptr, &type, data.data(), &size);
  }
  if (status != ERROR_SUCCESS) return {};
  data.resize(size);
  return {type, data};
}

TEST(Wow64Views, EachConfigurationRunsItsOwnProgram) {
  // The program is built for the test programs' architecture ...
  EXPECT_EQ(kOwnMachine, ImageMachine(ProgramUnderTest())) << "the program is built for another architecture";

  // ... and runs through WoW64 exactly when they do: a 32-bit pair on a
  // 64-bit Windows.
  ProgramWindowsVersion version(L"win7");
  SKIP_UNLESS_MET(version.Unmet());
  PictureFiles files;
  ASSERT_NO_FATAL_FAILURE(files.AddFile(PictureFolder(), L"a.bmp"));
  RegisteredWallPaper registered(WallPaperValue::Path(InPictureFolder(L"a.bmp")));
  RunningPicker picker;
  ASSERT_NE(nullptr, picker.WaitForForm());
  const window_reader::UniqueProcess process =
      window_reader::OpenProcessFor(PROCESS_QUERY_INFORMATION, picker.ProcessId());
  ASSERT_NE(nullptr, process.Get()) << GetLastError();
  const bool wow64 = IsWow64(GetCurrentProcess());
  EXPECT_EQ(wow64, IsWow64(process.Get()));
}

// The values the program reads are one value for both views: what the
// 64-bit side writes, a 32-bit program reads.
TEST(Wow64Views, DesktopValuesAreTheSameInBothRegistryViews) {
  struct Value {
    const wchar_t* key;
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  const test_files::Bytes cache = test_files::ImageCacheValue(u"C:\\pics\\sea.bmp");
  const Value values[] = {
      {kDesktopKey, kWallPaper, REG_SZ, WideText(L"C:\\pics\\wallpaper.bmp")},
      {kDesktopKey, kImageCache, REG_BINARY, std::vector<BYTE>(cache.begin(), cache.end())},
      {kGeneralKey, kWallpaperSource, REG_EXPAND_SZ, WideText(L"%SystemRoot%\\source.bmp")},
  };
  for (const Value& value : values) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(value.name)));
    RegistryValueInPlace restored(value.key, value.name, WallPaperValue::NoValue());
    ASSERT_NO_FATAL_FAILURE(WriteNative(value.key, value.name, value.type, value.data));
    for (const REGSAM view : {REGSAM{0}, REGSAM{KEY_WOW64_32KEY}, REGSAM{KEY_WOW64_64KEY}}) {
      const auto [type, data] = ReadView(value.key, value.name, view);
      EXPECT_EQ(value.type, type) << "view " << view;
      EXPECT_EQ(value.data, data) << "view " << view;
    }
  }
}

class Wow64Start : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written as the 64-bit side names the folders.
    NativeFileSystem native;
    ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), "alpha.bmp", kAlpha));
    ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), "Sea.bmp", kSea));
    ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(WindowsFolderA(), "nvt-autumn.bmp", kAutumn));
    // A converted copy, whose contents the program never reads.
    ASSERT_NO_FATAL_FAILURE(folders_.AddFolder(L"C:", L"pics"));
    ASSERT_NO_FATAL_FAILURE(folders_.AddFile(L"C:\\pics", L"TranscodedWallpaper"));
  }

  // The picture folder made afresh, and C:\pics; the pictures, removed first.
  PictureFiles folders_;
  PictureFiles pictures_{PictureFiles::Wallpaper::kUntouched};
};

// The program opens on the picture that the 64-bit side registered, lists the
// picture folder as the 64-bit side filled it and stands in it afterwards;
// under version 5 the folder is the Windows folder itself. Each case's
// outcome checks the program's current directory, which is the picture folder
// it built from GetWindowsDirectoryA.
TEST_F(Wow64Start, TheProgramOpensOnWhatTheNativeSideRegistered) {
  struct Case {
    const char* label;
    const wchar_t* version;
    std::wstring registered;
    std::vector<BYTE> cache;  // TranscodedImageCache, when not empty
    StartOutcome expected;
  };
  const test_files::Bytes cache = test_files::ImageCacheValue(u"C:\\gone\\Sea.bmp\0"s);
  StartOutcome autumn = StartOutcome::Matched(L"nvt-autumn.bmp", kAutumn);
  autumn.picture_folder = WindowsFolder();
  const Case cases[] = {
      {"WallPaper", L"win7", InPictureFolder(L"Sea.bmp"), {}, StartOutcome::Matched(L"Sea.bmp", kSea)},
      {"a converted copy and TranscodedImageCache", L"win10", L"C:\\pics\\TranscodedWallpaper",
       std::vector<BYTE>(cache.begin(), cache.end()), StartOutcome::Matched(L"Sea.bmp", kSea)},
      {"version 5: the Windows folder", L"winxp", WindowsFolder() + L"\\nvt-autumn.bmp", {}, autumn},
  };
  UnmetRows unmet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ProgramWindowsVersion version(c.version);
    if (!unmet.Met(c.label, version.Unmet())) continue;
    RegistryValueInPlace wallpaper(kDesktopKey, kWallPaper, WallPaperValue::NoValue());
    RegistryValueInPlace image_cache(kDesktopKey, kImageCache, WallPaperValue::NoValue());
    ASSERT_NO_FATAL_FAILURE(WriteNative(kDesktopKey, kWallPaper, REG_SZ, WideText(c.registered)));
    if (!c.cache.empty()) {
      ASSERT_NO_FATAL_FAILURE(WriteNative(kDesktopKey, kImageCache, REG_BINARY, c.cache));
    }
    ExpectStartOutcome(c.expected);
  }
  SKIP_UNLESS_MET(unmet.Unmet());
}

}  // namespace
}  // namespace wine_test
