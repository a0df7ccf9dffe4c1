/*
 * Builds the report's text in memory, without touching a file. ReportFile puts together the
 * header, a RowText line for each row and the TallyLine, and gives every line its ending.
 */
#include "runner/report_text.h"

#include <cmath>

namespace runner {

std::string SecondsText(double seconds) {
  // Rounds to whole tenths before splitting, so the carry reaches the seconds: 9.96 gives 100
  // tenths and "10.0", 12.34 gives 123 and "12.3".
  const long long tenths = std::llround(seconds * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string RowText(const ReportRow& row) {
  return row.set + "  " + row.group + "  " + row.outcome.text + "  " + SecondsText(row.seconds) + " s";
}

std::string TallyLine(const std::vector<ReportRow>& rows) {
  int passed = 0, failed = 0, skipped = 0;
  for (const ReportRow& row : rows) {
    switch (row.outcome.status) {
      case Outcome::Status::kPassed:
        ++passed;
        break;
      case Outcome::Status::kFailed:
        ++failed;
        break;
      case Outcome::Status::kSkipped:
        ++skipped;
        break;
    }
  }
  return std::to_string(passed) + " passed, " + std::to_string(failed) + " failed, " + std::to_string(skipped) +
         " skipped";
}

std::string ReportFile(const std::vector<std::string>& header, const std::vector<ReportRow>& rows) {
  std::string text = "\xEF\xBB\xBF";
  const auto line = [&](const std::string& content) {
    // A fact may hold line breaks of its own (a version string): each line
    // ends with CRLF all the same.
    for (const char c : content) {
      // A carriage return is dropped and a line feed written as CRLF, so "a\nb" and "a\r\nb" come
      // out alike.
      if (c == '\n')
        text += "\r\n";
      else if (c != '\r')
        text += c;
    }
    text += "\r\n";
  };
  for (const std::string& fact : header) line(fact);
  line("");
  for (const ReportRow& row : rows) line(RowText(row));
  line(TallyLine(rows));
  return text;
}

}  // namespace runner
