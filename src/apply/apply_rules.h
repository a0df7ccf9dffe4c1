// Making the selected entry the desktop picture, apart from the window.
#pragma once

#include <functional>
#include <string>

namespace apply {

// The update flags of the desktop-picture call. The two buttons pass one each;
// both together are never passed.
enum class DesktopUpdate : unsigned {
  Stored = 1,     // SPIF_UPDATEINIFILE: written to the user profile, not announced
  Temporary = 2,  // SPIF_SENDCHANGE: announced, not written to the user profile
};

// Where the desktop picture is set: the system call in the program, a
// recorder in tests.
class DesktopPictureSetter {
 public:
  virtual ~DesktopPictureSetter() = default;
  virtual void SetDesktopPicture(const std::string& path, DesktopUpdate update) = 0;
};

// Applies the entry at itemIndex: nothing at all when no entry is selected
// (index below 0), otherwise one call with the entry path and the update flag.
void ApplySelectedEntry(int itemIndex, const std::function<std::string(int)>& entryAt, const std::string& pictureFolder,
                        DesktopUpdate update, DesktopPictureSetter& setter);

}  // namespace apply
