#include "catalogue/picture_path.h"

#include <vector>

namespace catalogue {
namespace {

using platform::CharacterStarts;

bool IsSeparatorAt(const std::string& text, std::size_t at) { return text[at] == '\\' || text[at] == ':'; }

}  // namespace

std::string PathRoot(const std::string& path, LeadByteTest isLeadByte) {
  if (path.size() >= 2 && path[1] == ':' && !isLeadByte(static_cast<unsigned char>(path[0]))) return path.substr(0, 2);
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    // Two leading backslashes, the server name, a backslash, the share name.
    int backslashes = 0;
    for (std::size_t at : CharacterStarts(path, isLeadByte)) {
      if (at < 2 || path[at] != '\\') continue;
      if (++backslashes == 2) return path.substr(0, at);
    }
    if (backslashes == 1) return path;  // \\server\share with nothing after it
  }
  return {};
}

PicturePathParts SplitPicturePathParts(const std::string& path, const std::string& currentDirectory,
                                       LeadByteTest isLeadByte) {
  PicturePathParts parts;
  std::string rest = path;
  const std::vector<std::size_t> starts = CharacterStarts(path, isLeadByte);
  const bool bracketed =
      path.size() >= 2 && path.front() == '[' && path[starts.back()] == ']' && starts.back() == path.size() - 1;
  if (bracketed) {
    rest = path.substr(1, path.size() - 2);
  } else {
    parts.root = PathRoot(path, isLeadByte);
    if (parts.root.empty()) {
      parts.root = PathRoot(currentDirectory, isLeadByte);
    } else {
      rest = path.substr(parts.root.size());
    }
  }

  // The last separator of the rest, counting whole characters only.
  std::size_t separator = std::string::npos;
  for (std::size_t at : CharacterStarts(rest, isLeadByte)) {
    if (IsSeparatorAt(rest, at)) separator = at;
  }
  if (separator == std::string::npos) {
    parts.file = rest;
  } else {
    parts.file = rest.substr(separator + 1);
    parts.folder = separator == 0 ? std::string("\\") : rest.substr(0, separator);
  }
  return parts;
}

std::string FolderAndFile(const PicturePathParts& parts, LeadByteTest isLeadByte) {
  if (parts.file.empty()) return {};
  // The folder's last component, after its last separator.
  std::size_t from = 0;
  for (std::size_t at : CharacterStarts(parts.folder, isLeadByte)) {
    if (IsSeparatorAt(parts.folder, at)) from = at + 1;
  }
  if (from >= parts.folder.size()) return {};  // no folder, or the root folder "\"
  return parts.folder.substr(from) + "\\" + parts.file;
}

}  // namespace catalogue
