// The desktop picture as the system keeps it, seen from outside the
// program: the current one, the one stored in the user profile, and putting
// both back after a case.
#pragma once

#include <string>

namespace wine_test {

// The current desktop picture. Wine keeps the values of SystemParametersInfo
// in each process once read, so this process cannot see a change that
// another process makes. The current picture is therefore read by a fresh
// process (this test program started again in a reader mode).
std::wstring CurrentDesktopPicture();
// HKCU\Control Panel\Desktop "WallPaper", the picture stored in the profile.
std::wstring StoredDesktopPicture();
// Sets both: the stored value (SPIF_UPDATEINIFILE), then a different current
// one that is not stored (no flag), so a later change of either shows.
void SetDesktopPictures(const std::wstring& stored, const std::wstring& current);

// Puts the stored desktop picture back as it was when constructed (which
// also drops a temporary one).
class DesktopPictureRestorer {
 public:
  DesktopPictureRestorer();
  ~DesktopPictureRestorer();
  DesktopPictureRestorer(const DesktopPictureRestorer&) = delete;
  DesktopPictureRestorer& operator=(const DesktopPictureRestorer&) = delete;

 private:
  std::wstring stored_;
};

}  // namespace wine_test
