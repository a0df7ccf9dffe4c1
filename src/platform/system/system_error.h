// The system's description of an error code, as error messages quote it.
#pragma once

#include <string>

namespace platform {

// UTF-8, with trailing blanks, line breaks and full stops removed.
std::string SystemErrorText(unsigned long code);

}  // namespace platform
