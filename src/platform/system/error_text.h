// The text that the error box shows for an error message.
#pragma once

#include <string>

namespace platform {

// Appends "." unless the message is empty or its last character is a
// single-byte character from 0x01 to 0x2E (control characters, the blank, and
// the marks "!" to "."). A multibyte last character always gets the full stop.
// The message is UTF-8.
std::string ErrorBoxText(const std::string& message);

}  // namespace platform
