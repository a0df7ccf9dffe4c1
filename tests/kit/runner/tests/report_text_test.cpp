/*
 * Checks the text of the runner's report, from a single row up to the whole file. Rows are built
 * by hand, partly through Skipped and Failed, which put "skipped: " and "failed: " before the
 * reason. RowText, SecondsText and TallyLine are checked alone, and ReportFile for how it joins
 * such parts.
 */
#include "runner/report_text.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

TEST(KitReport, RowsShowSetGroupOutcomeAndTime) {
  EXPECT_EQ(RowText({"x64", "PickerForm", {Outcome::Status::kPassed, "passed"}, 12.34}),
            "x64  PickerForm  passed  12.3 s");
  EXPECT_EQ(RowText({"x64", "Environment", Skipped("checks the Wine set-up: ctest only"), 0}),
            "x64  Environment  skipped: checks the Wine set-up: ctest only  0.0 s");
  // Times are rounded to one decimal, not cut: 9.96 carries over to 10.0.
  EXPECT_EQ(SecondsText(0.04), "0.0");
  EXPECT_EQ(SecondsText(9.96), "10.0");
  EXPECT_EQ(SecondsText(900), "900.0");
}

TEST(KitReport, FileHasMarkCrLfFactsRowsAndTheTallyLast) {
  const std::vector<ReportRow> rows = {
      {"x64", "A", {Outcome::Status::kPassed, "passed"}, 1.0},
      {"x64", "B", Failed("G.b"), 2.0},
      {"x64", "C", Skipped("needs x"), 0},
      {"x86", "A", Skipped("no x86 test programs"), 0},
  };
  const std::string file = ReportFile({"Windows: 6.1.7601", "Wine: 8.0\nwith a second line"}, rows);
  ASSERT_EQ(file.compare(0, 3, "\xEF\xBB\xBF"), 0);
  EXPECT_EQ(file.find('\n', 0), file.find("\r\n", 0) + 1);
  // Looks at every line feed in the file, including the one that came in with the Wine fact.
  for (std::size_t at = 0; (at = file.find('\n', at)) != std::string::npos; ++at) {
    ASSERT_GT(at, 0u);
    EXPECT_EQ(file[at - 1], '\r') << "bare line feed at " << at;
  }
  // The fact's inner line break becomes a full CR LF, and an empty line parts the facts from the
  // rows.
  EXPECT_NE(file.find("Windows: 6.1.7601\r\nWine: 8.0\r\nwith a second line\r\n\r\nx64  A  passed  1.0 s\r\nx64  B  "
                      "failed: G.b  2.0 s\r\n"),
            std::string::npos);
  const std::string last = "1 passed, 1 failed, 2 skipped\r\n";
  EXPECT_EQ(file.substr(file.size() - last.size()), last);
  EXPECT_EQ(TallyLine({}), "0 passed, 0 failed, 0 skipped");
}

}  // namespace
}  // namespace runner
