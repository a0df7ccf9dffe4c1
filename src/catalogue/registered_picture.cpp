#include "catalogue/registered_picture.h"

#include "catalogue/converted_copy.h"
#include "catalogue/converted_copy_rules.h"
#include "catalogue/desktop_values.h"
#include "catalogue/picture_path.h"
#include "platform/system/directory.h"
#include "platform/system/errors.h"
#include "platform/system/lead_byte.h"
#include "platform/system/registry.h"
#include "platform/system/texts.h"

namespace catalogue {

std::string ReadDesktopPicturePath() {
  // Read access is all the program needs: a profile whose desktop key the
  // user may read but not change still yields its picture.
  platform::TRegistry registry;
  if (registry.OpenKeyReadOnly(kDesktopKey) != platform::kRegistrySuccess) return {};
  std::string path;
  const platform::RegistryResult result = registry.ReadString(kWallPaperValue, path);
  switch (result) {
    case platform::kRegistrySuccess:
      return path;
    case platform::kRegistryNoValue:
      return {};
    case platform::kRegistryNotAString:
      throw platform::ERegistryException(platform::FormatText(texts::kRegistryBadType, kWallPaperValue),
                                         static_cast<unsigned long>(result));
    default:
      // The data query failed: its own code goes with the error.
      throw platform::ERegistryException(platform::FormatText(texts::kRegistryReadFailed, kWallPaperValue),
                                         static_cast<unsigned long>(result));
  }
}

RegisteredName SplitPicturePath(const std::string& path) {
  platform::CurrentDirectoryRestorer restore;
  // Each text's characters are found once, here, and the split only looks
  // at them.
  const PicturePathParts parts =
      SplitPicturePathParts(platform::CharacterText(path, platform::IsAnsiLeadByte),
                            platform::CharacterText(platform::CurrentDirectory(), platform::IsAnsiLeadByte));
  if (!parts.root.empty()) platform::EnterDirectory(parts.root);
  if (!parts.folder.empty()) platform::EnterDirectory(parts.folder);
  const bool wildcard = parts.file.find_first_of("*?") != std::string::npos;
  if (!parts.file.empty() && !wildcard && !platform::FileExists(parts.file)) {
    // Not a file: the name must be a folder that can be entered.
    platform::EnterDirectory(parts.file);
    return {};
  }
  return {parts.file, parts.folderAndFile};
}

RegisteredName RegisteredNameOf(const std::string& path) {
  if (path.size() <= 3) return {};
  const RegisteredName registered = SplitPicturePath(path);
  if (!IsConvertedCopyName(registered.file)) return registered;
  // The copy's own name is no entry's: the picture the user chose is the
  // one it was made from, when Windows says which.
  const std::optional<std::string> source = ReadConvertedCopySource();
  return source ? NamesInPath(*source, platform::IsAnsiLeadByte) : registered;
}

}  // namespace catalogue
