/*
 * Makes message texts by putting a value in place of a format's placeholder, and gives the
 * exceptions their messages as they are constructed.
 */
#include "platform/errors.h"

#include "platform/texts.h"

namespace platform {
namespace {

std::string ReplaceFirst(const char* format, const char* placeholder, const std::string& value) {
  std::string text = format;
  // The 2 is the length of both placeholders, %d and %s. One occurrence is replaced and the value
  // is not searched again, so a %s inside it stays; a format without the placeholder comes back
  // unchanged.
  if (auto at = text.find(placeholder); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

std::string FormatNumber(const char* format, long long value) {
  return ReplaceFirst(format, "%d", std::to_string(value));
}

std::string FormatText(const char* format, const std::string& value) {
  return ReplaceFirst(format, "%s", value);
}

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2: return texts::kInOutFileNotFound;
    case 3: return texts::kInOutPathNotFound;
    case 4: return texts::kInOutTooManyOpenFiles;
    case 5: return texts::kInOutAccessDenied;
    case 100: return texts::kInOutReadBeyondEnd;
    case 101: return texts::kInOutDiskFull;
    case 106: return texts::kInOutNotNumeric;
    // Codes without a text of their own go through the general one, with the number filled in.
    default: return FormatNumber(texts::kInOutOther, code);
  }
}

EInOutError::EInOutError(int code) : Exception(InOutErrorMessage(code)), code_(code) {}

EOutOfResources::EOutOfResources() : Exception(texts::kCannotInsertLine) {}

}  // namespace platform
