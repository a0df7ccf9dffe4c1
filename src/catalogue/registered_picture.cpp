// The desktop picture registered for the user: read, taken apart, and
// looked for among the listed entries.
#include <cstring>

#include "catalogue/picture_path.h"
#include "platform/directory.h"
#include "platform/errors.h"
#include "platform/message_dialog.h"
#include "platform/registry.h"
#include "platform/texts.h"
#include "shell/form1.h"

namespace {

constexpr char kDesktopKey[] = "\\Control Panel\\Desktop";
constexpr char kWallPaperValue[] = "WallPaper";

}  // namespace

std::string TForm1::ReadDesktopPicturePath() {
  // Read access is all the program needs: a profile whose desktop key the
  // user may read but not change still yields its picture.
  platform::TRegistry registry;
  if (!registry.OpenKeyReadOnly(kDesktopKey)) return {};
  platform::RegistryValue value;
  if (!registry.ReadValue(kWallPaperValue, value, platform::FormatText(texts::kRegistryReadFailed, kWallPaperValue))) {
    return {};
  }
  if (value.type != platform::kRegString && value.type != platform::kRegExpandString) {
    throw platform::ERegistryException(platform::FormatText(texts::kRegistryBadType, kWallPaperValue));
  }
  // Up to the first zero byte, or the whole data when it has none; an
  // expandable string is taken as stored.
  const auto* bytes = reinterpret_cast<const char*>(value.data.data());
  const void* zero = std::memchr(bytes, 0, value.data.size());
  return std::string(bytes, zero ? static_cast<const char*>(zero) - bytes : value.data.size());
}

catalogue::RegisteredName TForm1::SplitPicturePath(const std::string& path) {
  platform::CurrentDirectoryRestorer restore;
  const catalogue::PicturePathParts parts =
      catalogue::SplitPicturePathParts(path, platform::CurrentDirectory(), platform::IsAnsiLeadByte);
  if (!parts.root.empty()) platform::EnterDirectory(parts.root);
  if (!parts.folder.empty()) platform::EnterDirectory(parts.folder);
  const bool wildcard = parts.file.find_first_of("*?") != std::string::npos;
  if (!parts.file.empty() && !wildcard && !platform::FileExists(parts.file)) {
    // Not a file: the name must be a folder that can be entered.
    platform::EnterDirectory(parts.file);
    return {};
  }
  return {parts.file, catalogue::FolderAndFile(parts, platform::IsAnsiLeadByte)};
}

void TForm1::SelectInitialEntry(int matchedIndex, bool lookupFailed) {
  if (matchedIndex >= 0) {
    ComboBox1.SetItemIndex(matchedIndex);
    ComboBox1Change();
    return;
  }
  ComboBox1.SetItemIndex(0);
  ComboBox1Change();
  // A lookup that failed has had its error box already; one box is enough.
  if (lookupFailed) return;
  platform::ShowMessageDialog(Application(), texts::kNoRegisteredPicture);
}

std::optional<catalogue::RegisteredName> TForm1::LookUpRegisteredPicture() {
  // A registered picture that is gone (deleted, its folder renamed, its drive
  // missing) or a value that cannot be read is common on a lived-in system
  // and must not leave the user without a list: the error box says what
  // failed, and start-up goes on as for a path that names no entry.
  try {
    const std::string path = ReadDesktopPicturePath();
    if (path.size() <= 3) return catalogue::RegisteredName{};
    return SplitPicturePath(path);
  } catch (const platform::ERegistryException& error) {
    Application().ShowErrorBox(error.Message());
  } catch (const platform::EInOutError& error) {
    Application().ShowErrorBox(error.Message());
  }
  return std::nullopt;
}
