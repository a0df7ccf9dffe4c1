// Owners and access lists of the picture tree. On Windows the tree belongs
// to TrustedInstaller and administrators may only read it; before a group
// the runner makes Administrators the owner and grants the user full
// control, and afterwards puts back the saved owner and access list.
#pragma once

#include <string>

namespace runner {

// SeTakeOwnershipPrivilege, SeRestorePrivilege (setting an owner other than
// oneself, TrustedInstaller) and SeBackupPrivilege (reading whatever the
// list says). False when one of them could not be enabled.
bool EnableOwnershipPrivileges();

// PATH's owner, group and access list as SDDL; empty when unreadable.
std::wstring SecurityText(const std::wstring& path);

// Puts back owner, group and access list (protected or not) from SDDL.
// Gives the system's error, 0 on success.
unsigned long SetSecurityText(const std::wstring& path, const std::wstring& sddl);

// Makes Administrators PATH's owner and grants the current user full
// control (inherited by what a FOLDER holds). The system's error, or 0.
unsigned long TakeForUser(const std::wstring& path, bool folder);

}  // namespace runner
