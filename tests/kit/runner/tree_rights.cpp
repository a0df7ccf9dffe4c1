/*
 * Reads, replaces and restores the owner and access list of files and folders through the Windows
 * security calls. EnableOwnershipPrivileges comes first, as the other calls lean on the privileges
 * it switches on in the process token. SecurityText then saves a path's state, TakeForUser changes
 * it and SetSecurityText puts the saved text back. TakeForUser keeps no copy of the old state, so
 * a caller who wants to restore it must save it before.
 */
#include "runner/tree_rights.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <vector>

#include "platform/system/handles.h"
#include "window_reader/owners.h"

namespace runner {

namespace {

// The parts that are saved, used both for reading the descriptor and for turning it into text. The
// audit list is not among them; reading it would need a further privilege.
constexpr SECURITY_INFORMATION kOwnerGroupDacl =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

// TOKEN must be open with TOKEN_ADJUST_PRIVILEGES. A privilege can only be switched on if the
// account already holds it; this call cannot add one.
bool EnablePrivilege(HANDLE token, const wchar_t* name) {
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid)) return false;
  // AdjustTokenPrivileges succeeds also when it enabled nothing: only
  // ERROR_SUCCESS afterwards says the privilege is on.
  return AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) && GetLastError() == ERROR_SUCCESS;
}

// The current user's SID, copied out of the token.
std::vector<BYTE> CurrentUserSid() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
  const window_reader::UniqueProcess token(opened);
  DWORD size = 0;
  // Called without a buffer just to learn the size; its failure is expected. If no size comes
  // back, the second call fails and the result is empty.
  GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return {};
  const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  // The SID lies inside the local buffer, so its bytes are copied out rather than its address
  // returned.
  return std::vector<BYTE>(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
}

}  // namespace

bool EnableOwnershipPrivileges() {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &opened)) return false;
  const window_reader::UniqueProcess token(opened);
  bool all = true;
  for (const wchar_t* name : {SE_TAKE_OWNERSHIP_NAME, SE_RESTORE_NAME, SE_BACKUP_NAME}) {
    // The call stands before "&& all" so that the remaining privileges are still tried after one
    // has failed.
    all = EnablePrivilege(token.Get(), name) && all;
  }
  return all;
}

std::wstring SecurityText(const std::wstring& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, kOwnerGroupDacl, nullptr, nullptr, nullptr, nullptr,
                            &descriptor) != ERROR_SUCCESS) {
    return {};
  }
  // Windows allocates both the descriptor and the text; each gets an owner at once, so that every
  // return frees it.
  const platform::UniqueLocalMemory owned_descriptor(descriptor);
  wchar_t* text = nullptr;
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, kOwnerGroupDacl, &text,
                                                            nullptr)) {
    return {};
  }
  const platform::UniqueLocalMemory owned_text(text);
  // The returned string is built from the text before owned_text releases it.
  return text;
}

unsigned long SetSecurityText(const std::wstring& path, const std::wstring& sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    return GetLastError();
  }
  const platform::UniqueLocalMemory owned(descriptor);
  // These will point into the descriptor, not to copies, so the descriptor has to live until the
  // last call is done.
  PSID owner = nullptr, group = nullptr;
  PACL dacl = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  GetSecurityDescriptorOwner(descriptor, &owner, &defaulted);
  GetSecurityDescriptorGroup(descriptor, &group, &defaulted);
  GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  // Only what the SDDL contains is written. Text without an owner part leaves the pointer null and
  // the flag out, and the present owner stays.
  SECURITY_INFORMATION what = (owner ? OWNER_SECURITY_INFORMATION : 0) | (group ? GROUP_SECURITY_INFORMATION : 0) |
                              (present ? DACL_SECURITY_INFORMATION : 0);
  // Whether the list shuts out inherited entries is a control bit of the descriptor, which is not
  // itself passed on. It has to be said by flag, or the restored list could differ from the saved
  // one in what it inherits.
  if (present)
    what |= (control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
  return SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT, what, owner, group, dacl, nullptr);
}

// Works in two steps, owner first: an owner may read and change the access list whatever it says,
// which the second step needs. An error in the second step leaves the new owner in place.
unsigned long TakeForUser(const std::wstring& path, bool folder) {
  BYTE administrators[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof administrators;
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size)) return GetLastError();
  DWORD status = SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                       administrators, nullptr, nullptr, nullptr);
  if (status != ERROR_SUCCESS) return status;

  std::vector<BYTE> user = CurrentUserSid();
  if (user.empty()) return GetLastError();
  PACL old_dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // old_dacl points into the descriptor, which is therefore kept until the new list has been made.
  status = GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &old_dacl,
                                 nullptr, &descriptor);
  if (status != ERROR_SUCCESS) return status;
  const platform::UniqueLocalMemory owned_descriptor(descriptor);
  EXPLICIT_ACCESSW grant{};
  grant.grfAccessPermissions = GENERIC_ALL;
  // GRANT_ACCESS adds to the entries already there, where SET_ACCESS would replace those of this
  // user.
  grant.grfAccessMode = GRANT_ACCESS;
  grant.grfInheritance = folder ? SUB_CONTAINERS_AND_OBJECTS_INHERIT : NO_INHERITANCE;
  grant.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  grant.Trustee.TrusteeType = TRUSTEE_IS_USER;
  // With TRUSTEE_IS_SID the name field carries a pointer to the SID. It refers to the user vector,
  // which must outlive SetEntriesInAclW.
  grant.Trustee.ptstrName = reinterpret_cast<wchar_t*>(user.data());
  PACL new_dacl = nullptr;
  status = SetEntriesInAclW(1, &grant, old_dacl, &new_dacl);
  if (status != ERROR_SUCCESS) return status;
  const platform::UniqueLocalMemory owned_dacl(new_dacl);
  // Passes the access list alone, so the owner set above is not touched.
  return SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                               nullptr, new_dacl, nullptr);
}

}  // namespace runner
