// libFuzzer target for the registered desktop picture as the program takes
// it at start: the "WallPaper" value's raw bytes and type, the path they
// hold, its split into root, folder and file part, the folder and file
// names, and the match of those against a small list of entries. Every input
// is taken under code page 932 and under code page 1252.
//
// Input: byte 0 is the value's type (the system's REG_* number), byte 1
// picks the current directory (kCurrentDirectories), the rest is the value's
// data as the registry's ANSI call returns it.
//
// The program's own rules take every step that needs no Windows call: the
// registry accessor's taking of a string value (platform/system/
// registry_rules), the split and the names (catalogue/picture_path), the
// converted copies' names (catalogue/converted_copy_rules), and the match
// of each entry as the list is copied, the last match winning
// (catalogue/match's LastMatchingEntry, as picture_list.cpp runs it), with
// the lead-byte tests of platform/system/lead_byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ascii_case.h"
#include "catalogue/converted_copy_rules.h"
#include "catalogue/match.h"
#include "catalogue/picture_path.h"
#include "check.h"
#include "code_pages.h"
#include "platform/system/lead_byte.h"
#include "platform/system/registry_rules.h"

namespace {

using fuzz::Check;
using platform::LeadByteTest;

// The process's current directory at the split: the picture folder, on a
// drive, on a network share, under a double-byte name whose second byte is a
// "\" in code page 932, or one without a root.
const std::string kCurrentDirectories[] = {
    "C:\\WINDOWS\\Web\\Wallpaper",
    "\\\\server\\share\\Web\\Wallpaper",
    "D:\\\x95\x5C\\Wallpaper",
    "Wallpaper",
};

// Entries of a picture folder as the list holds them.
const std::string kListedEntries[] = {
    "img0.jpg",       "Windows\\img0.jpg",    "Theme1\\img13.jpg",
    "Wallpaper1.bmp", "\x95\x5C\x8E\xA6.bmp", "\x95\x5C\\img0.jpg",
};

bool IsSeparator(char c) { return c == '\\' || c == ':'; }

bool Contains(const std::vector<std::size_t>& starts, std::size_t at) {
  for (const std::size_t start : starts) {
    if (start == at) return true;
  }
  return false;
}

// Whether a "\" opens one of TEXT's characters.
bool HasBackslashCharacter(const std::string& text, LeadByteTest isLeadByte) {
  for (const std::size_t at : platform::CharacterStarts(text, isLeadByte)) {
    if (text[at] == '\\') return true;
  }
  return false;
}

// Every byte belongs to exactly one character; a lead byte takes the byte
// after it, unless it is the last.
void CheckCharacterStarts(const std::string& text, const std::vector<std::size_t>& starts, LeadByteTest isLeadByte) {
  Check(starts.empty() == text.empty(), "characters of an empty text, or none of a text");
  std::size_t expected = 0;
  for (const std::size_t at : starts) {
    Check(at == expected, "a character does not start where the one before it ends");
    const bool pair = isLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size();
    expected = at + (pair ? 2 : 1);
  }
  Check(expected == text.size(), "the characters do not end at the end of the text");
}

// The root a path begins with, by the rule written out: a drive letter that
// is no lead byte and a ":", or "\\", a server name and, up to the next "\",
// a share name.
std::string RootOf(const std::string& path, LeadByteTest isLeadByte) {
  if (path.size() >= 2 && path[1] == ':' && !isLeadByte(static_cast<unsigned char>(path[0]))) return path.substr(0, 2);
  if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return {};
  std::vector<std::size_t> backslashes;
  for (const std::size_t at : platform::CharacterStarts(path, isLeadByte)) {
    if (at >= 2 && path[at] == '\\') backslashes.push_back(at);
  }
  if (backslashes.empty()) return {};
  return backslashes.size() == 1 ? path : path.substr(0, backslashes[1]);
}

struct Outcome {
  catalogue::PicturePathParts parts;
  catalogue::RegisteredName names;
  std::vector<bool> matches;  // per entry of the list
  int matchedIndex = -1;
};

// The split: the root, then the rest of the path is the folder part, one
// separator and the file part, byte for byte, cut at the rest's last
// separator that opens a character.
void CheckSplit(const std::string& path, const std::string& currentDirectory, const fuzz::CodePage& codePage,
                const catalogue::PicturePathParts& parts) {
  const LeadByteTest isLeadByte = codePage.isLeadByte;
  const std::vector<std::size_t> starts = platform::CharacterStarts(path, isLeadByte);
  CheckCharacterStarts(path, starts, isLeadByte);
  const bool bracketed =
      path.size() >= 2 && path.front() == '[' && path.back() == ']' && starts.back() + 1 == path.size();

  // Where the rest begins and ends in the path.
  std::size_t restBegin = 0, restEnd = path.size();
  if (bracketed) {
    Check(parts.root.empty(), "a root for a path in square brackets");
    restBegin = 1;
    restEnd = path.size() - 1;
  } else {
    const std::string ownRoot = RootOf(path, isLeadByte);
    const std::string root = ownRoot.empty() ? RootOf(currentDirectory, isLeadByte) : ownRoot;
    Check(parts.root == root, "the root is neither the path's own nor the current directory's");
    restBegin = ownRoot.size();
  }
  const std::string_view rest = std::string_view(path).substr(restBegin, restEnd - restBegin);

  // The file part is a tail of the rest that starts a character and holds no
  // separator at the start of one.
  Check(parts.file.size() <= rest.size() && rest.ends_with(parts.file), "the file part is no tail of the path");
  const std::size_t fileBegin = restEnd - parts.file.size();
  Check(fileBegin == restEnd || Contains(starts, fileBegin), "the file part starts inside a double-byte character");
  for (const std::size_t at : starts) {
    if (at >= fileBegin && at < restEnd) Check(!IsSeparator(path[at]), "a separator left in the file part");
  }

  // Before it, nothing, or the folder part and the separator.
  const std::string_view before = rest.substr(0, rest.size() - parts.file.size());
  if (before.empty()) {
    Check(parts.folder.empty(), "a folder part without a separator");
    return;
  }
  const std::size_t separator = fileBegin - 1;
  Check(IsSeparator(path[separator]) && Contains(starts, separator),
        "the file part follows no separator that opens a character");
  const std::string_view folder = before.substr(0, before.size() - 1);
  if (folder.empty()) {
    Check(parts.folder == "\\", "a separator first in the rest does not give the root folder");
  } else {
    Check(parts.folder == folder, "the folder part is not the rest up to its last separator");
  }

  // A single-byte code page cuts at the last "\" or ":".
  if (codePage.number == 1252) {
    const std::size_t last = rest.find_last_of("\\:");
    Check(last != std::string_view::npos && parts.file == rest.substr(last + 1),
          "code page 1252: the file part is not what follows the last separator");
  }
}

// The folder and file name: the folder part's last name, one "\", the file
// part; "" when either is missing.
void CheckFolderAndFile(const catalogue::PicturePathParts& parts, LeadByteTest isLeadByte,
                        const std::string& folderAndFile) {
  const std::vector<std::size_t> starts = platform::CharacterStarts(parts.folder, isLeadByte);
  std::size_t lastNameBegin = 0;
  for (const std::size_t at : starts) {
    if (IsSeparator(parts.folder[at])) lastNameBegin = at + 1;
  }
  const std::string lastName = parts.folder.substr(lastNameBegin);
  if (parts.file.empty() || lastName.empty()) {
    Check(folderAndFile.empty(), "a folder and file name without a file part or a folder name");
    return;
  }
  Check(folderAndFile == lastName + "\\" + parts.file,
        "the folder and file name is not the folder's last name and file");
  // Its "\" opens a character, so that an entry of that name counts as one
  // of a subfolder.
  Check(HasBackslashCharacter(folderAndFile, isLeadByte), "the folder and file name holds no \\ character");
}

// The entry is compared with the folder and file name when a "\" opens one
// of its characters, else with the file part: the same bytes but for the
// case of ASCII letters, and never with an empty name.
void CheckMatch(const std::string& entry, const catalogue::RegisteredName& names, LeadByteTest isLeadByte,
                bool matched) {
  const std::string& name = HasBackslashCharacter(entry, isLeadByte) ? names.folderAndFile : names.file;
  const bool expected = !name.empty() && fuzz::EqualButAsciiCase(entry, name);
  Check(matched == expected,
        matched ? "an entry matched another name" : "an entry of the registered name did not match");
}

// Entries made from a name: the name itself and with its ASCII letters'
// case swapped match it; with every byte's 0x20 bit flipped it matches only
// when all its bytes are letters; one byte longer or shorter it does not.
struct DerivedEntry {
  std::string entry;
  bool matches;
};

void AddDerivedEntries(const std::string& name, std::vector<DerivedEntry>& entries) {
  if (name.empty()) return;
  entries.push_back({name, true});
  entries.push_back({fuzz::SwapAsciiCase(name), true});
  std::string flipped = name;
  bool allLetters = true;
  for (char& c : flipped) {
    allLetters = allLetters && fuzz::IsAsciiLetter(static_cast<unsigned char>(c));
    c = static_cast<char>(c ^ 0x20);
  }
  entries.push_back({flipped, allLetters});
  entries.push_back({name + "x", false});
  if (name.size() > 1) entries.push_back({name.substr(0, name.size() - 1), false});
}

Outcome Take(const std::string& path, const std::string& currentDirectory, const fuzz::CodePage& codePage) {
  const LeadByteTest isLeadByte = codePage.isLeadByte;
  Outcome outcome;
  outcome.parts = catalogue::SplitPicturePathParts(platform::CharacterText(path, isLeadByte),
                                                   platform::CharacterText(currentDirectory, isLeadByte));
  CheckSplit(path, currentDirectory, codePage, outcome.parts);
  outcome.names = {outcome.parts.file, outcome.parts.folderAndFile};
  CheckFolderAndFile(outcome.parts, isLeadByte, outcome.names.folderAndFile);

  // The copy names of Windows, letter case aside.
  bool copyName = false;
  for (const char* copy : {"TranscodedWallpaper", "TranscodedWallpaper.jpg", "Wallpaper1.bmp"}) {
    copyName = copyName || fuzz::EqualButAsciiCase(outcome.parts.file, copy);
  }
  Check(catalogue::IsConvertedCopyName(outcome.parts.file) == copyName, "converted copy name test wrong");

  // The list, and the last entry that bears the registered name.
  std::vector<DerivedEntry> derived;
  AddDerivedEntries(outcome.names.file, derived);
  AddDerivedEntries(outcome.names.folderAndFile, derived);
  std::vector<std::string> list(std::begin(kListedEntries), std::end(kListedEntries));
  for (const DerivedEntry& d : derived) list.push_back(d.entry);
  catalogue::LastMatchingEntry last(outcome.names, isLeadByte);
  int lastSeen = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const bool matched = last.Add(list[i]);
    CheckMatch(list[i], outcome.names, isLeadByte, matched);
    if (i >= std::size(kListedEntries)) {
      Check(matched == derived[i - std::size(kListedEntries)].matches, "an entry made from a name matched wrongly");
    }
    outcome.matches.push_back(matched);
    if (matched) lastSeen = static_cast<int>(i);
    Check(last.Index() == lastSeen, "the index is not that of the last matching entry so far");
  }
  outcome.matchedIndex = last.Index();
  Check(outcome.matchedIndex >= -1 && outcome.matchedIndex < static_cast<int>(list.size()), "index outside the list");
  Check((outcome.matchedIndex >= 0) == !derived.empty(), "the registered name's own entry was not found");
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t type = data[0];
  const std::string& currentDirectory = kCurrentDirectories[data[1] % std::size(kCurrentDirectories)];
  const std::string_view value(reinterpret_cast<const char*>(data + 2), size - 2);

  // The registry accessor's rule; only a string goes on to the split.
  std::string path;
  const platform::RegistryResult result =
      platform::StringOfValue(type, reinterpret_cast<const unsigned char*>(value.data()), value.size(), path);
  Check(result == platform::kRegistrySuccess || result == platform::kRegistryNoValue ||
            result == platform::kRegistryNotAString,
        "a result that no value can give");
  Check((result == platform::kRegistryNoValue) == value.empty(), "no value other than for no data");
  if (result != platform::kRegistrySuccess) {
    Check(path.empty(), "the text was changed for a value that is no string");
    return 0;
  }
  Check(path.size() <= value.size() && value.compare(0, path.size(), path) == 0 &&
            (path.size() == value.size() || value[path.size()] == '\0') && path.find('\0') == std::string::npos,
        "the string is not the data up to its first zero byte");

  // The program splits paths of more than 3 bytes only; the rules must hold
  // for any path all the same.
  const Outcome japanese = Take(path, currentDirectory, fuzz::kCp932);
  const Outcome western = Take(path, currentDirectory, fuzz::kCp1252);
  if (fuzz::IsAscii(path) && fuzz::IsAscii(currentDirectory)) {
    Check(western.parts.root == japanese.parts.root && western.parts.folder == japanese.parts.folder &&
              western.parts.file == japanese.parts.file && western.names.folderAndFile == japanese.names.folderAndFile,
          "an ASCII path split differently in code pages 932 and 1252");
    Check(western.matches == japanese.matches && western.matchedIndex == japanese.matchedIndex,
          "an ASCII path matched differently in code pages 932 and 1252");
  }
  return 0;
}
