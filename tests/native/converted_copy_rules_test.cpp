#include "catalogue/converted_copy_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/image_cache_value.h"
#include "cp932_lead_byte.h"

namespace {

using namespace std::literals;
using test_files::Bytes;
using test_files::ImageCacheValue;

TEST(IsConvertedCopyName, TheThreeCopyNamesWithAsciiLettersFolded) {
  const struct {
    const char* file_part;
    bool copy;
  } table[] = {
      {"TranscodedWallpaper", true},
      {"TranscodedWallpaper.jpg", true},
      {"Wallpaper1.bmp", true},
      {"TRANSCODEDWALLPAPER.JPG", true},
      {"transcodedwallpaper", true},
      {"wallpaper1.BMP", true},
      {"TranscodedWallpaper.jpeg", false},
      {"TranscodedWallpaper.bmp", false},
      {"Wallpaper2.bmp", false},
      {"Wallpaper1.jpg", false},
      {"TranscodedWallpaper ", false},
      {"TranscodedWallpaper_000", false},  // a per-monitor copy's name is not registered this way
      {"img0.jpg", false},
      {"", false},
  };
  for (const auto& row : table) EXPECT_EQ(catalogue::IsConvertedCopyName(row.file_part), row.copy) << row.file_part;
}

TEST(SourceInImageCache, TextAfterTheHeaderUpToItsFirstNul) {
  const std::u16string img10 = u"C:\\Windows\\Web\\Wallpaper\\Theme2\\img10.jpg";
  Bytes zero_header(24, 0);
  for (char16_t unit : u"C:\\a.jpg"sv) test_files::PutLittleEndian(zero_header, unit, 2);
  const struct {
    const char* label;
    Bytes data;
    std::optional<std::u16string> source;
  } table[] = {
      {"a path and its NUL", ImageCacheValue(img10 + u'\0'), img10},
      {"more bytes after the NUL", ImageCacheValue(img10 + u'\0', {'C', 0, ':', 0, '\\', 0, 'x', 0, 0, 0, 7, 8}),
       img10},
      {"another path after the NUL", ImageCacheValue(img10 + u"\0C:\\Windows\\img0.jpg"s), img10},
      {"no NUL: up to the end", ImageCacheValue(img10), img10},
      {"zero bytes in the header", zero_header, u"C:\\a.jpg"},
      {"characters beyond ASCII, as stored", ImageCacheValue(u"C:\\\u00E9\u30A2\\\U0001F600.jpg"sv),
       u"C:\\\u00E9\u30A2\\\U0001F600.jpg"},
      {"26 bytes: one character", ImageCacheValue(u"x"), u"x"},
      {"26 bytes: only a NUL", ImageCacheValue(u"\0"sv), std::nullopt},
      {"NUL first, text after it", ImageCacheValue(u"\0C:\\a.jpg"sv), std::nullopt},
      {"odd length: a stray byte after the NUL", ImageCacheValue(img10 + u'\0', {0}), std::nullopt},
      {"odd length: a path cut in a character", ImageCacheValue(img10, {'x'}), std::nullopt},
      {"25 bytes", ImageCacheValue(u"", {'x'}), std::nullopt},
      {"24 bytes: the header alone", ImageCacheValue(u""), std::nullopt},
      {"20 bytes", Bytes(20, 'x'), std::nullopt},
      {"no data", Bytes(), std::nullopt},
  };
  for (const auto& row : table) {
    const std::optional<std::u16string> source = catalogue::SourceInImageCache(row.data);
    EXPECT_EQ(source.has_value(), row.source.has_value()) << row.label;
    if (source && row.source) {
      EXPECT_TRUE(*source == *row.source) << row.label;
    }
  }
}

TEST(NamesInPath, FromTheTextAloneWhateverItsRoot) {
  const struct {
    const char* path;
    const char* file;
    const char* folder_and_file;
  } table[] = {
      {"C:\\Windows\\Web\\Wallpaper\\Theme2\\img10.jpg", "img10.jpg", "Theme2\\img10.jpg"},
      {"%SystemRoot%\\Web\\Wallpaper\\Windows\\img0.jpg", "img0.jpg", "Windows\\img0.jpg"},  // not expanded
      {"\\\\server\\share\\pics\\sea.jpg", "sea.jpg", "pics\\sea.jpg"},
      {"pics\\sea.jpg", "sea.jpg", "pics\\sea.jpg"},
      {"sea.jpg", "sea.jpg", ""},
      {"C:\\sea.jpg", "sea.jpg", ""},
      {"C:\\pics\\", "", ""},
      {"C:\\\x95\x5C\\\x83\x5C.jpg", "\x83\x5C.jpg", "\x95\x5C\\\x83\x5C.jpg"},  // 0x5C trail bytes split nothing
  };
  for (const auto& row : table) {
    const catalogue::RegisteredName names = catalogue::NamesInPath(row.path, native_test::IsCp932LeadByte);
    EXPECT_EQ(names.file, row.file) << row.path;
    EXPECT_EQ(names.folderAndFile, row.folder_and_file) << row.path;
  }
}

}  // namespace
