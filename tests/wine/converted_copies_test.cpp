// A registered desktop picture that is a copy Windows made of the chosen
// picture (TranscodedWallpaper, TranscodedWallpaper.jpg, Wallpaper1.bmp):
// the program opens on the picture the copy was made from, as the registry
// notes it (TranscodedImageCache, else WallpaperSource), by that path's text
// alone. A note that names nothing usable gives the first entry and the
// message, never a box of its own; for any other registered name the notes
// are not read.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "common/image_cache_value.h"
#include "support/file_bytes.h"
#include "support/fixtures.h"
#include "support/picture_files.h"
#include "support/registry_values.h"
#include "support/start_outcome.h"
#include "support/unmet.h"

namespace wine_test {
namespace {

constexpr wchar_t kImageCache[] = L"TranscodedImageCache";
constexpr wchar_t kGeneralKey[] = L"Software\\Microsoft\\Internet Explorer\\Desktop\\General";
constexpr wchar_t kWallpaperSource[] = L"WallpaperSource";

// The copies, in the folders where Windows keeps them (8 to 11, 7, and XP)
// below a profile of the tests' own: the program tells a copy by its name
// alone, and the tests make nothing in the Windows folder but nvt-* entries.
std::wstring Profile() { return WindowsFolder() + L"\\nvt-profile"; }
std::wstring Themes() { return Profile() + L"\\AppData\\Roaming\\Microsoft\\Windows\\Themes"; }
std::wstring Copy8() { return Themes() + L"\\TranscodedWallpaper"; }
std::wstring Copy7() { return Themes() + L"\\TranscodedWallpaper.jpg"; }
std::wstring XpCopies() { return Profile() + L"\\Local Settings\\Application Data\\Microsoft"; }
std::wstring CopyXp() { return XpCopies() + L"\\Wallpaper1.bmp"; }

// Originals as Windows notes them: full paths in the picture folder.
std::wstring Img0() { return InPictureFolder(L"Windows\\img0.jpg"); }
std::wstring Img10() { return InPictureFolder(L"Theme2\\img10.jpg"); }

// PATH in capitals, as no system names the folder: the program must match
// names as the file system does, whatever their letter case.
std::wstring InCapitals(std::wstring path) {
  CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
  return path;
}

// Greys: a uniform JPEG picture of one comes back from decoding exactly.
constexpr COLORREF kAlpha = RGB(0, 160, 0), kSea = RGB(0, 64, 192), kAutumn = RGB(224, 96, 0);
constexpr COLORREF kImg0Grey = RGB(64, 64, 64), kImg10Grey = RGB(192, 192, 192), kImg11Grey = RGB(128, 128, 128);

std::string AsString(const test_files::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// TranscodedImageCache naming PATH, ended by a NUL character, then AFTER.
WallPaperValue Cache(const std::wstring& path, const test_files::Bytes& after = {}) {
  std::u16string text(path.begin(), path.end());
  text.push_back(u'\0');
  return WallPaperValue::Bytes(REG_BINARY, AsString(test_files::ImageCacheValue(text, after)));
}

// WallpaperSource naming PATH, any character kept.
WallPaperValue Source(const std::wstring& path, DWORD type = REG_SZ) { return WallPaperValue::WideText(type, path); }

struct CopyCase {
  const char* label;
  const wchar_t* version;  // what the program is told (program_version.h)
  std::wstring registered;
  WallPaperValue cache;
  WallPaperValue source;
  StartOutcome expected;
};

class ConvertedCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cases need a code page without é.
    SKIP_UNLESS_MET(UnmetCodePage(932));
    // The picture folder of today's systems, with a first entry of its own.
    ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), "alpha.bmp", kAlpha));
    ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(PictureFolderA(), "Sea.bmp", kSea));
    for (const wchar_t* folder : {L"Windows", L"Theme2"})
      ASSERT_NO_FATAL_FAILURE(folders_.AddFolder(PictureFolder(), folder));
    WriteFileBytes(InPictureFolder(L"Windows\\img0.jpg"), JpegFile(kBoxWidth, kBoxHeight, Uniform(kImg0Grey)));
    WriteFileBytes(InPictureFolder(L"Theme2\\img10.jpg"), JpegFile(kBoxWidth, kBoxHeight, Uniform(kImg10Grey)));
    WriteFileBytes(InPictureFolder(L"Theme2\\img11.jpg"), JpegFile(kBoxWidth, kBoxHeight, Uniform(kImg11Grey)));
    // Version 5 lists the bitmaps of the Windows folder.
    ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap(WindowsFolderA(), "nvt-autumn.bmp", kAutumn));
    // A picture that is no entry.
    ASSERT_NO_FATAL_FAILURE(folders_.AddFolder(L"C:", L"pics"));
    ASSERT_NO_FATAL_FAILURE(pictures_.AddBitmap("C:\\pics", "other.bmp", kSea));
    // The copies, whose contents the program never reads.
    ASSERT_NO_FATAL_FAILURE(MakeFolders(Themes()));
    ASSERT_NO_FATAL_FAILURE(MakeFolders(XpCopies()));
    for (const std::wstring& copy : {Copy8(), Copy7(), CopyXp()}) {
      const std::size_t name = copy.rfind(L'\\');
      ASSERT_NO_FATAL_FAILURE(folders_.AddFile(copy.substr(0, name), copy.substr(name + 1)));
    }
  }

  // Makes every folder of PATH that is not there yet.
  void MakeFolders(const std::wstring& path) {
    for (std::size_t end = path.find(L'\\', 3);; end = path.find(L'\\', end + 1)) {
      const std::wstring folder = path.substr(0, end);
      if (!Exists(folder)) {
        const std::size_t name = folder.rfind(L'\\');
        ASSERT_NO_FATAL_FAILURE(folders_.AddFolder(folder.substr(0, name), folder.substr(name + 1)));
      }
      if (end == std::wstring::npos) return;
    }
  }

  static bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

  // Runs each case the program can be given the version of; then, when
  // some could not run, reports the test skipped naming them.
  static void Run(const CopyCase* begin, const CopyCase* end) {
    UnmetRows unmet;
    for (const CopyCase* c = begin; c != end; ++c) {
      SCOPED_TRACE(c->label);
      ProgramWindowsVersion version(c->version);
      if (!unmet.Met(c->label, version.Unmet())) continue;
      RegisteredWallPaper registered(WallPaperValue::Path(c->registered));
      RegistryValueInPlace cache(kDesktopKey, kImageCache, c->cache);
      RegistryValueInPlace source(kGeneralKey, kWallpaperSource, c->source);
      if (testing::Test::HasFatalFailure()) return;
      ExpectStartOutcome(c->expected);
    }
    SKIP_UNLESS_MET(unmet.Unmet());
  }

  // The picture folder made afresh and the folders a case adds, with all in
  // them; the pictures named in code page 932, removed first.
  PictureFiles folders_;
  PictureFiles pictures_{PictureFiles::Wallpaper::kUntouched};
};

const WallPaperValue kNone = WallPaperValue::NoValue();

TEST_F(ConvertedCopies, ACopyOpensOnThePictureItWasMadeFrom) {
  const auto img0 = StartOutcome::Matched(L"Windows\\img0.jpg", kImg0Grey);
  const auto img10 = StartOutcome::Matched(L"Theme2\\img10.jpg", kImg10Grey);
  // A second path after the cache's NUL: read on, the match would be img0.
  test_files::Bytes after_nul;
  for (wchar_t c : Img0() + L'\0') test_files::PutLittleEndian(after_nul, c, 2);
  after_nul.insert(after_nul.end(), {0x7A, 0x00, 0x00, 0x00});
  StartOutcome autumn = StartOutcome::Matched(L"nvt-autumn.bmp", kAutumn);
  autumn.picture_folder = WindowsFolder();

  const CopyCase cases[] = {
      {"Windows 7: WallpaperSource", L"win7", Copy7(), kNone, Source(Img0()), img0},
      {"Windows 10: the cache, with bytes after its NUL", L"win10", Copy8(), Cache(Img10(), after_nul), kNone, img10},
      {"both notes, disagreeing: the cache wins", L"win10", Copy8(), Cache(Img10()), Source(Img0()), img10},
      {"a cache that is no record gives way to WallpaperSource", L"win10", Copy8(),
       WallPaperValue::Bytes(REG_BINARY, std::string(20, 'x')), Source(Img0()), img0},
      {"the original's folders are gone: matched by folder and name", L"win10", Copy8(),
       Cache(L"C:\\gone\\THEME2\\IMG10.JPG"), kNone, img10},
      {"the original's folder is gone: matched by name", L"win10", Copy8(), Cache(L"C:\\gone\\sea.bmp"), kNone,
       StartOutcome::Matched(L"Sea.bmp", kSea)},
      {"an expandable WallpaperSource, taken as stored", L"win7", Copy7(), kNone,
       Source(L"%SystemRoot%\\Web\\Wallpaper\\Windows\\img0.jpg", REG_EXPAND_SZ), img0},
      {"the copy's name in capitals", L"win7", Themes() + L"\\TRANSCODEDWALLPAPER.JPG", kNone, Source(Img0()), img0},
      {"version 5: Wallpaper1.bmp and WallpaperSource", L"winxp", CopyXp(), kNone,
       Source(InCapitals(WindowsFolder() + L"\\nvt-autumn.bmp")), autumn},
  };
  Run(std::begin(cases), std::end(cases));
}

TEST_F(ConvertedCopies, NoUsableOriginalGivesTheFirstEntryAndTheMessage) {
  const auto first = StartOutcome::FirstEntryAndMessage(L"alpha.bmp", kAlpha);
  // Each of these would match an entry if it were taken: the odd cache and
  // the string-typed one hold img10's path, and é written as e gives Sea.bmp.
  const std::string img10_record = Cache(Img10()).data;
  const wchar_t* sea_with_e_acute = L"C:\\pics\\S\u00E9a.bmp";
  const CopyCase cases[] = {
      {"no notes", L"win10", Copy8(), kNone, kNone, first},
      {"an original that is no entry", L"win10", Copy8(), Cache(L"C:\\pics\\other.bmp"), kNone, first},
      {"a cache of 20 bytes", L"win10", Copy8(), WallPaperValue::Bytes(REG_BINARY, std::string(20, 'x')), kNone, first},
      {"a cache of odd length", L"win10", Copy8(), WallPaperValue::Bytes(REG_BINARY, img10_record + 'x'), kNone, first},
      {"a cache stored as REG_SZ", L"win10", Copy8(), WallPaperValue::WideBytes(REG_SZ, img10_record), kNone, first},
      {"a cache holding only a NUL", L"win10", Copy8(), Cache(L""), kNone, first},
      {"a cache naming a character without a form in code page 932", L"win10", Copy8(), Cache(sea_with_e_acute), kNone,
       first},
      {"a WallpaperSource with such a character", L"win7", Copy7(), kNone, Source(sea_with_e_acute), first},
      {"an empty WallpaperSource", L"win7", Copy7(), kNone, Source(L""), first},
      {"a WallpaperSource of another type", L"win7", Copy7(), kNone,
       WallPaperValue::WideBytes(REG_BINARY, Source(Img0()).data), first},
  };
  Run(std::begin(cases), std::end(cases));
}

TEST_F(ConvertedCopies, OtherNamesAndMissingCopiesAreTakenAsToday) {
  const CopyCase cases[] = {
      // The cache would give img10; the registered picture's name is used.
      {"another registered name", L"win10", L"C:\\pics\\other.bmp", Cache(Img10()), Source(Img0()),
       StartOutcome::FirstEntryAndMessage(L"alpha.bmp", kAlpha)},
      {"a registered picture of an entry's name", L"win10", InPictureFolder(L"Sea.bmp"), Cache(Img10()), kNone,
       StartOutcome::Matched(L"Sea.bmp", kSea)},
      // The copy's path is checked first, as every registered path is.
      {"a copy that is gone", L"win10", Themes() + L"\\Wallpaper1.bmp", Cache(Img10()), kNone,
       StartOutcome::ErrorThenFirstEntry(
           L"ファイルが見つかりません.",
           {L"alpha.bmp", L"Sea.bmp", L"Theme2\\img10.jpg", L"Theme2\\img11.jpg", L"Windows\\img0.jpg"}, kAlpha)},
  };
  Run(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace wine_test
