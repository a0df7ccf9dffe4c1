// Whether a list entry bears the registered desktop picture's file name.
#pragma once

#include <string>

namespace catalogue {

// Byte for byte, same length, with the bytes 0x61-0x7A (a-z) folded to
// 0x41-0x5A before comparing and no other byte changed. The rule ignores
// double-byte characters: their second bytes fold like letters too. An
// empty file part matches nothing.
bool EntryMatchesFilePart(const std::string& entry, const std::string& filePart);

}  // namespace catalogue
