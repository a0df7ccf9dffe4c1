// What a case sets up on the system before it starts the program, each
// undone when the object goes out of scope: the picture folder and its
// files, and the Windows version the program is told (program_version.h,
// included here for the cases that set both). The registered
// desktop picture as the program reads it at start is registry_values.h's;
// the desktop picture as the system shows it, desktop_picture.h's.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/bytes.h"
#include "support/picker.h"
#include "support/program_version.h"
#include "support/windows_folder.h"

namespace wine_test {

// Files and folders made for one case. Unless told to leave it, the fixture
// starts from a system without <Windows>\Web, as Wine makes its prefix (on
// Windows the kit's runner saves the tree before a group and puts it back
// after). It takes away everything it made when it goes out of scope, in
// reverse order, clearing attributes first. Every file is new: one that is
// already there fails the test.
class PictureFiles {
 public:
  enum class Wallpaper {
    kAbsentWithWeb,  // <Windows>\Web exists, Web\Wallpaper does not
    kAbsentNoWeb,    // no <Windows>\Web at all
    kPresent,        // <Windows>\Web\Wallpaper exists, empty
    kUntouched,      // <Windows>\Web left as it is: files elsewhere only
  };
  explicit PictureFiles(Wallpaper wallpaper = Wallpaper::kPresent);
  ~PictureFiles();
  PictureFiles(const PictureFiles&) = delete;
  PictureFiles& operator=(const PictureFiles&) = delete;

  // A valid bitmap of WIDTH x HEIGHT pixels (whatever the name's extension)
  // in FOLDER, then SetFileAttributesW with ATTRIBUTES when they are not 0.
  void AddFile(const std::wstring& folder, const std::wstring& name, DWORD attributes = 0, int width = 1,
               int height = 1);
  // A folder in FOLDER, then SetFileAttributesW with ATTRIBUTES (hidden,
  // system) when they are not 0.
  void AddFolder(const std::wstring& folder, const std::wstring& name, DWORD attributes = 0);

  // Pictures that can be told apart on the screen, named in bytes of the
  // ANSI code page (as CreateFileA takes them), so a case can give the exact
  // double-byte characters it needs: a 24-bit bitmap of WIDTH x HEIGHT
  // pixels in COLOUR, whatever the name's extension says ...
  void AddBitmap(const std::string& folder, const std::string& name, COLORREF colour, int width = kBoxWidth,
                 int height = kBoxHeight);
  // ... and a file that no picture reader accepts.
  void AddGarbage(const std::string& folder, const std::string& name);

 private:
  void Write(const std::wstring& path, const test_files::Bytes& bytes);
  std::vector<std::wstring> made_;  // files and folders, in the order made
};

}  // namespace wine_test
