#include "platform/system/errors.h"

#include <string_view>

#include "platform/system/texts.h"

namespace platform {
std::string Format(const char* format, std::initializer_list<std::string> values) {
  std::string text;
  const std::string_view pattern(format);
  auto next = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
        next != values.end()) {
      text += *next++;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::string FormatNumber(const char* format, long long value) { return Format(format, {std::to_string(value)}); }

std::string FormatText(const char* format, const std::string& value) { return Format(format, {value}); }

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2:
      return texts::kInOutFileNotFound;
    case 3:
      return texts::kInOutPathNotFound;
    case 4:
      return texts::kInOutTooManyOpenFiles;
    case 5:
      return texts::kInOutAccessDenied;
    case 100:
      return texts::kInOutReadBeyondEnd;
    case 101:
      return texts::kInOutDiskFull;
    case 106:
      return texts::kInOutNotNumeric;
    default:
      return FormatNumber(texts::kInOutOther, code);
  }
}

EInOutError::EInOutError(int code) : Exception(InOutErrorMessage(code)), code_(code) {}

EOutOfResources::EOutOfResources() : Exception(texts::kCannotInsertLine) {}

}  // namespace platform
