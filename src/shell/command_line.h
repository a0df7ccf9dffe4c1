// The first argument of a raw command line, walked the way the program's
// runtime has always split it.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Tells whether a byte opens a double-byte character in the command line's
// code page; such a character is never a separator or a quote.
using LeadByteTest = bool (*)(unsigned char);

// Code page 932 lead bytes: 0x81-0x9F and 0xE0-0xFC.
bool IsCp932LeadByte(unsigned char byte);

// The index-th argument (0 is the program path) or "" when there is none.
// Separators are the codes 1 to 32; a double quote opens a stretch that ends
// at the next double quote or at the end; an empty pair of quotes where an
// argument would begin is skipped with the separators around it.
std::string CommandLineArgument(std::string_view commandLine, int index,
                                LeadByteTest isLeadByte = IsCp932LeadByte);

}  // namespace shell
