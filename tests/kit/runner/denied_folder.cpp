/*
 * Makes a folder whose access list denies the current user everything, and proves the denial by
 * trying to enter it. The constructor throws nothing of its own for a failed step: it leaves the
 * reason in missing_ and stops there. The destructor replaces the list with one that allows the
 * user, then removes the folder, also when the constructor gave up after making it.
 */
#include "runner/denied_folder.h"

#include <windows.h>

#include <sddl.h>

#include "platform/system/handles.h"
#include "runner/conditions.h"
#include "runner/tree_walk.h"
#include "runner/win_text.h"
#include "window_reader/owners.h"

namespace runner {

namespace {

// Empty when any step fails. The returned string is copied from the system's buffer before the
// owner releases that buffer.
std::wstring CurrentUserSidText() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
  const window_reader::UniqueProcess token(opened);
  BYTE buffer[256];
  DWORD size = sizeof buffer;
  if (!GetTokenInformation(token.Get(), TokenUser, buffer, size, &size)) return {};
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) return {};
  const platform::UniqueLocalMemory owned(text);
  return text;
}

}  // namespace

DeniedFolder::DeniedFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH, temp);
  // When the buffer is too small, GetTempPathW returns the size it needs, not a length written, so
  // a result above MAX_PATH must not be used to read temp.
  path_ = std::wstring(temp, length <= MAX_PATH ? length : 0) + L"nvt-denied";
  // A leftover of the same name would make CreateDirectoryW fail. The results are not checked
  // here: a folder that stays is reported by that call.
  if (FolderExists(path_)) {
    SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(path_.c_str());
  }
  const std::wstring sid = CurrentUserSidText();
  // P: protected, nothing inherited from %TEMP%; one entry, denying all.
  const std::wstring sddl = L"D:P(D;OICI;GA;;;" + sid + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (sid.empty() ||
      !ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    missing_ = "needs a folder the user cannot enter: could not write its access list";
    return;
  }
  const platform::UniqueLocalMemory owned(descriptor);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  if (!CreateDirectoryW(path_.c_str(), &attributes)) {
    missing_ = "needs a folder the user cannot enter: could not make " + Utf8(path_) + " (error " +
               std::to_string(GetLastError()) + ")";
    return;
  }
  wchar_t current[MAX_PATH + 1] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  // An actual attempt decides, since a system may accept the list without enforcing it. After a
  // successful entry the old directory is set again, because a process's current directory cannot
  // be removed.
  if (SetCurrentDirectoryW(path_.c_str())) {
    SetCurrentDirectoryW(current);
    missing_ = kDeniedNotEnforced;
  } else if (GetLastError() != ERROR_ACCESS_DENIED) {
    missing_ = "needs a folder the user cannot enter: entering it failed with error " + std::to_string(GetLastError());
  }
}

DeniedFolder::~DeniedFolder() {
  if (path_.empty() || !FolderExists(path_)) return;
  // Its owner may always change its list: one that lets the user in
  // first, then it can go.
  const std::wstring sddl = L"D:(A;OICI;GA;;;" + CurrentUserSidText() + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    const platform::UniqueLocalMemory owned(descriptor);
    // Replaces only the access list; owner and group stay. If the text did not convert, the
    // removal below is still tried.
    SetFileSecurityW(path_.c_str(), DACL_SECURITY_INFORMATION, descriptor);
  }
  RemoveTree(path_);
}

}  // namespace runner
