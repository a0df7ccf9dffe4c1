// A folder the user cannot enter, for the groups tagged "denied": made in
// %TEMP% with a protected access list that denies the current user
// everything, holding nothing, and removed after the group.
#pragma once

#include <string>

namespace runner {

class DeniedFolder {
 public:
  DeniedFolder();
  ~DeniedFolder();
  DeniedFolder(const DeniedFolder&) = delete;
  DeniedFolder& operator=(const DeniedFolder&) = delete;

  const std::wstring& Path() const { return path_; }
  // Empty when the folder is made and entering it fails with
  // ERROR_ACCESS_DENIED; else why the group cannot have one.
  const std::string& Missing() const { return missing_; }

 private:
  std::wstring path_;
  std::string missing_;
};

}  // namespace runner
