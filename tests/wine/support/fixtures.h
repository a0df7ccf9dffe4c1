// What a case sets up in the throw-away prefix before it starts the program,
// each undone when the object goes out of scope: the picture folder and its
// files, and the Windows version Wine reports to the program. The registered
// desktop picture as the program reads it at start is registry_values.h's;
// the desktop picture as the system shows it, desktop_picture.h's.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/bytes.h"
#include "support/picker.h"

namespace wine_test {

inline constexpr wchar_t kWindowsFolder[] = L"C:\\windows";
inline constexpr wchar_t kWebFolder[] = L"C:\\windows\\Web";
inline constexpr wchar_t kWallpaperFolder[] = L"C:\\windows\\Web\\Wallpaper";

// NAME in the picture folder (C:\windows\Web\Wallpaper).
std::wstring InPictureFolder(const std::wstring& name);

// Files and folders made for one case. Unless told to leave it, the fixture
// starts from a prefix without C:\windows\Web (as Wine makes it). It takes
// away everything it made when it goes out of scope, in reverse order,
// clearing attributes first. Every file is new: one that is already there
// fails the test.
class PictureFiles {
 public:
  enum class Wallpaper {
    kAbsentWithWeb,  // C:\windows\Web exists, Web\Wallpaper does not
    kAbsentNoWeb,    // no C:\windows\Web at all
    kPresent,        // C:\windows\Web\Wallpaper exists, empty
    kUntouched,      // C:\windows\Web left as it is: files elsewhere only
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

// The Windows version Wine reports to PROGRAM, nuvelto.exe unless told
// otherwise (read at its start): "winxp" gives major 5, "win7" major 6.
// Removed again on destruction.
class ProgramWindowsVersion {
 public:
  explicit ProgramWindowsVersion(const wchar_t* version, const wchar_t* program = L"nuvelto.exe");
  ~ProgramWindowsVersion();
  ProgramWindowsVersion(const ProgramWindowsVersion&) = delete;
  ProgramWindowsVersion& operator=(const ProgramWindowsVersion&) = delete;

 private:
  std::wstring key_;  // the program's key under HKCU\Software\Wine\AppDefaults
};

}  // namespace wine_test
