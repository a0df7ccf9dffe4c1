// The process's current directory and the folder tests the program makes.
// Names are in the system's ANSI code page.
#pragma once

#include <string>

namespace platform {

// The current directory; raises EInOutError with the system's code when it
// cannot be read.
std::string CurrentDirectory();

// Makes a folder the current directory; raises EInOutError with the system's
// code when it cannot be entered.
void EnterDirectory(const std::string& folder);

// Whether a file (not a folder) of that name exists.
bool FileExists(const std::string& name);

// Puts the current directory back when the scope ends, however it ends.
// Raises EInOutError when it cannot read the current directory, so that
// nothing changes a directory that could not be put back.
class CurrentDirectoryRestorer {
 public:
  CurrentDirectoryRestorer();
  ~CurrentDirectoryRestorer();
  CurrentDirectoryRestorer(const CurrentDirectoryRestorer&) = delete;
  CurrentDirectoryRestorer& operator=(const CurrentDirectoryRestorer&) = delete;

 private:
  std::string saved_;
};

}  // namespace platform
