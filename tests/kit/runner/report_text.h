// report.txt: facts about this Windows, one row per group and set, and a
// last line that counts the groups. Written whole after every group, so a
// run cut off halfway leaves the rows it got to.
#pragma once

#include <string>
#include <vector>

#include "runner/gtest_results.h"

namespace runner {

struct ReportRow {
  std::string set;  // x64, x86
  std::string group;
  Outcome outcome;
  // How long the group took; 0 for one the runner decided without starting
  // it. Every row shows it, so that each row reads the same way.
  double seconds = 0;
};

// "x64  PickerForm  passed  12.3 s".
std::string RowText(const ReportRow& row);

// "N passed, N failed, N skipped" over ROWS.
std::string TallyLine(const std::vector<ReportRow>& rows);

// The whole file: UTF-8 with a byte-order mark and CRLF line ends, so that
// Notepad on every Windows from Vista on shows it right. HEADER lines come
// first ("Windows: 10.0.19045", ...), then a blank line, the rows, and the
// tally as the last line.
std::string ReportFile(const std::vector<std::string>& header, const std::vector<ReportRow>& rows);

// A number of seconds with one decimal: "12.3".
std::string SecondsText(double seconds);

}  // namespace runner
