#include "catalogue/converted_copy.h"

#include "catalogue/converted_copy_rules.h"
#include "catalogue/desktop_values.h"
#include "platform/system/encoding.h"
#include "platform/system/registry.h"

namespace catalogue {
namespace {

std::optional<std::string> SourceInImageCacheValue() {
  platform::TRegistry registry;
  if (registry.OpenKeyReadOnly(kDesktopKey) != platform::kRegistrySuccess) return std::nullopt;
  const std::optional<std::vector<unsigned char>> data = registry.ReadBinary(kImageCacheValue);
  if (!data) return std::nullopt;
  const std::optional<std::u16string> source = SourceInImageCache(*data);
  if (!source) return std::nullopt;
  return platform::ToAnsiExactly(*source);
}

std::optional<std::string> SourceInWallpaperSourceValue() {
  platform::TRegistry registry;
  if (registry.OpenKeyReadOnly(kDesktopGeneralKey) != platform::kRegistrySuccess) return std::nullopt;
  const std::optional<std::u16string> source = registry.ReadUnicodeString(kWallpaperSourceValue);
  if (!source || source->empty()) return std::nullopt;
  return platform::ToAnsiExactly(*source);
}

}  // namespace

std::optional<std::string> ReadConvertedCopySource() {
  if (std::optional<std::string> source = SourceInImageCacheValue()) return source;
  return SourceInWallpaperSourceValue();
}

}  // namespace catalogue
