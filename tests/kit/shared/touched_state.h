// Everything of the system that the window tests change, in one list: the
// runner saves it before each group and puts it back after (and at its next
// start when a run was cut off), and the test support changes nothing that
// is not named here.
#pragma once

namespace kit {

// Registry keys below HKEY_CURRENT_USER (the 64-bit view on 64-bit Windows,
// where these keys are shared by both views).
struct TouchedKey {
  const wchar_t* path;
  // true: the key with all its values and subkeys, removed again when it was
  // not there. false: the key's own values only (a key of the system with
  // subkeys that are none of the tests' business).
  bool whole_tree;
};

inline constexpr TouchedKey kTouchedKeys[] = {
    // The stored desktop picture and how it is laid out, the cache of the
    // converted copy, and the DPI that Wine reads at a program's start.
    {L"Control Panel\\Desktop", false},
    // Where older shells keep the picture's source and their own copy.
    {L"Software\\Microsoft\\Internet Explorer\\Desktop\\General", true},
    // The Windows version that Wine reports to one program.
    {L"Software\\Wine\\AppDefaults", true},
    // Keys that a case moved aside while it takes a key away.
    {L"Software\\nuvelto tests", true},
};

// Folders, below the Windows folder (GetWindowsDirectoryW).
//
// The picture folder's parent: saved whole (every file's bytes, every
// entry's attributes, owner and access list) and put back as it was.
inline constexpr wchar_t kTouchedTree[] = L"Web";
// In the Windows folder itself the tests make only entries whose names start
// so; whatever so named was not there before is removed again.
inline constexpr wchar_t kTestEntryPrefix[] = L"nvt-";
// At the root of the Windows folder's drive, the entries that the tests make
// there (registered pictures outside any folder the program lists, and a
// drive root's own file): each removed again when it was not there before.
inline constexpr const wchar_t* kRootEntries[] = {L"pics", L"img11.bmp", L"nvt-elsewhere"};

}  // namespace kit
