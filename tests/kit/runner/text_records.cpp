/*
 * Turns records into escaped, tab-separated lines and back, and bytes into hex and back. The
 * writer escapes each separator found inside a field, so the reader can split on raw tabs and line
 * feeds in one pass without looking ahead. Both directions must keep the same set of escapes.
 */
#include "runner/text_records.h"

namespace runner {

namespace {

// A tab inside a field becomes a backslash and a "t". The backslash is escaped as well, or a field
// holding those two characters would read back as a tab.
void AppendEscaped(std::string& out, const std::string& field) {
  for (const char c : field) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

// Gives 0 to 15, or -1 for a character that is no hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string WriteRecords(const std::vector<Record>& records) {
  std::string out;
  for (const Record& record : records) {
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i > 0) out += '\t';
      AppendEscaped(out, record[i]);
    }
    out += '\n';
  }
  return out;
}

std::vector<Record> ReadRecords(const std::string& text) {
  std::vector<Record> records;
  Record record;
  std::string field;
  bool escaped = false;
  // Set once the line held anything, even a lone tab: a tab and a line feed give two empty fields,
  // a bare line feed gives no record.
  bool any = false;
  for (const char c : text) {
    if (escaped) {
      // Any other escaped character stands for itself, which is how a doubled backslash becomes
      // one.
      field += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
      escaped = false;
    } else if (c == '\\') {
      escaped = any = true;
    } else if (c == '\t') {
      record.push_back(std::move(field));
      // A moved-from string has no set content, so it is emptied before reuse.
      field.clear();
      any = true;
    } else if (c == '\n') {
      if (any || !field.empty()) {
        record.push_back(std::move(field));
        records.push_back(std::move(record));
      }
      record.clear();
      field.clear();
      any = false;
    } else if (c != '\r') {
      field += c;
      any = true;
    }
  }
  // A last line without its line break was cut off while being written:
  // it is not taken.
  return records;
}

std::string ToHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // Unsigned, since a negative char would give a negative index: 0xff must give 15 and 15.
  for (const unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

std::string FromHex(const std::string& hex, bool& ok) {
  ok = hex.size() % 2 == 0;
  std::string bytes;
  for (std::size_t i = 0; ok && i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    ok = high >= 0 && low >= 0;
    if (ok) bytes += static_cast<char>(high * 16 + low);
  }
  // Digits before a bad pair may have been decoded already; the caller gets none of them.
  if (!ok) bytes.clear();
  return bytes;
}

}  // namespace runner
