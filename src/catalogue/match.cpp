#include "catalogue/match.h"

namespace catalogue {
namespace {

unsigned char Fold(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x61 && byte <= 0x7A ? static_cast<unsigned char>(byte - 0x20) : byte;
}

}  // namespace

bool EntryMatchesFilePart(const std::string& entry, const std::string& filePart) {
  if (filePart.empty() || entry.size() != filePart.size()) return false;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (Fold(entry[i]) != Fold(filePart[i])) return false;
  }
  return true;
}

bool EntryMatchesRegisteredName(const std::string& entry, const RegisteredName& registered,
                                platform::LeadByteTest isLeadByte) {
  for (std::size_t at : platform::CharacterStarts(entry, isLeadByte)) {
    if (entry[at] == '\\') return EntryMatchesFilePart(entry, registered.folderAndFile);
  }
  return EntryMatchesFilePart(entry, registered.file);
}

bool LastMatchingEntry::Add(const std::string& entry) {
  const bool matched = EntryMatchesRegisteredName(entry, registered_, isLeadByte_);
  if (matched) index_ = next_;
  ++next_;
  return matched;
}

}  // namespace catalogue
