// Which entries of a folder search the file list takes, and how it names the
// pictures of a subfolder. Plain rules, without the file system.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The attribute bits of a search result that the rules look at.
inline constexpr std::uint32_t kAttributeHidden = 0x02;     // FILE_ATTRIBUTE_HIDDEN
inline constexpr std::uint32_t kAttributeSystem = 0x04;     // FILE_ATTRIBUTE_SYSTEM
inline constexpr std::uint32_t kAttributeDirectory = 0x10;  // FILE_ATTRIBUTE_DIRECTORY

// A found file is listed unless it is hidden, a system file or a folder;
// read-only, archive and every other attribute do not matter.
bool IsListedFile(std::uint32_t attributes);

// A found folder is searched for pictures unless it is hidden or a system
// folder; "." and ".." are the folder itself and its parent, never
// subfolders.
bool IsSearchedSubfolder(const std::string& name, std::uint32_t attributes);

// The entry of a subfolder's file: the two names as the search gives them,
// joined by one "\".
std::string SubfolderEntry(const std::string& subfolder, const std::string& name);

}  // namespace platform
