// Picture files that can be told apart on the screen: each is one colour,
// so the preview box shows which file the program loaded. Names are bytes in
// the ANSI code page (created with CreateFileA), so a case can give the
// exact double-byte characters it needs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support/picker.h"

namespace wine_test {

// Files made for one case, removed in reverse order when the object goes
// out of scope. The folders they go in must exist.
class PaintedPictures {
 public:
  PaintedPictures() = default;
  ~PaintedPictures();
  PaintedPictures(const PaintedPictures&) = delete;
  PaintedPictures& operator=(const PaintedPictures&) = delete;

  // A 24-bit bitmap of WIDTH x HEIGHT pixels in COLOUR, whatever the name's
  // extension says.
  void AddBitmap(const std::string& folder, const std::string& name, COLORREF colour, int width = kBoxWidth,
                 int height = kBoxHeight);
  // A file that no picture reader accepts.
  void AddGarbage(const std::string& folder, const std::string& name);

 private:
  void Write(const std::string& path, const std::vector<BYTE>& bytes);
  std::vector<std::string> made_;
};

}  // namespace wine_test
