// Whether a list entry bears the registered desktop picture's name.
#pragma once

#include <string>

#include "platform/system/lead_byte.h"

namespace catalogue {

// Byte for byte, same length, with the bytes 0x61-0x7A (a-z) folded to
// 0x41-0x5A before comparing and no other byte changed. The rule ignores
// double-byte characters: their second bytes fold like letters too. An
// empty file part matches nothing.
bool EntryMatchesFilePart(const std::string& entry, const std::string& filePart);

// The names of the registered picture that entries are compared with.
struct RegisteredName {
  std::string file;           // the file part; "" matches no entry
  std::string folderAndFile;  // "Folder\file" (FolderAndFile); "" matches no entry
};

// An entry of a subfolder's picture ("Theme1\img1.jpg": it holds a "\" that
// is no double-byte character's second byte) matches the registered
// path's folder and file, any other entry its file part, each by the rule of
// EntryMatchesFilePart.
bool EntryMatchesRegisteredName(const std::string& entry, const RegisteredName& registered,
                                platform::LeadByteTest isLeadByte);

// Follows the entries of a list as they are added, one at a time in list
// order, and keeps the index of the last one that bears the registered name:
// when several do, the last wins.
class LastMatchingEntry {
 public:
  LastMatchingEntry(const RegisteredName& registered, platform::LeadByteTest isLeadByte)
      : registered_(registered), isLeadByte_(isLeadByte) {}

  // Takes the next entry; whether it bears the registered name.
  bool Add(const std::string& entry);
  // The index of the last entry that bore the name, or -1 while none has.
  int Index() const { return index_; }

 private:
  const RegisteredName& registered_;
  platform::LeadByteTest isLeadByte_;
  int next_ = 0;
  int index_ = -1;
};

}  // namespace catalogue
