/*
 * Checks how a test program's XML report is read into cases, and how those cases and the exit code
 * become one outcome for the group. The first two tests run ReadGoogleTestXml on a whole report,
 * on cut ones and on other markup. The last builds its cases by hand and gives them to JudgeGroup,
 * so it does not depend on the reader.
 */
#include "runner/gtest_results.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

// As GoogleTest 1.12 writes it: a skip's message starts with the file and
// line, written as a character reference for the line break.
const char kReport[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="4" failures="1" disabled="1" errors="0" time="0.2" name="AllTests">
  <testsuite name="PickerForm" tests="4" failures="1" disabled="1" skipped="1" errors="0" time="0.2">
    <testcase name="Opens" status="run" result="completed" time="0.1" classname="PickerForm" />
    <testcase name="Lists" status="run" result="completed" time="0.1" classname="PickerForm">
      <failure message="picker_test.cpp:12&#x0A;Expected equality" type=""><![CDATA[picker_test.cpp:12
Expected <testcase> & more]]></failure>
    </testcase>
    <testcase name="Wide" status="run" result="skipped" time="0" classname="PickerForm">
      <skipped message="picker_test.cpp:40&#x0A;needs &quot;MS UI Gothic&quot; &amp; 144 DPI"><![CDATA[x]]></skipped>
    </testcase>
    <testcase name="DISABLED_Old" status="notrun" result="suppressed" time="0" classname="PickerForm" />
  </testsuite>
</testsuites>
)";

TEST(KitGoogleTestXml, ReadsPassedFailedSkippedAndNotRunCases) {
  const auto cases = ReadGoogleTestXml(kReport);
  // ASSERT rather than EXPECT, since the lines below dereference the optional and index the
  // vector.
  ASSERT_TRUE(cases.has_value());
  ASSERT_EQ(cases->size(), 4u);
  using Result = TestCaseResult::Result;
  EXPECT_EQ((*cases)[0].name, "PickerForm.Opens");
  EXPECT_EQ((*cases)[0].result, Result::kPassed);
  EXPECT_EQ((*cases)[1].result, Result::kFailed);
  EXPECT_EQ((*cases)[2].result, Result::kSkipped);
  // The reader drops the file and line in front of the decoded line break and turns the entities
  // back into characters.
  EXPECT_EQ((*cases)[2].skip_message, "needs \"MS UI Gothic\" & 144 DPI");
  EXPECT_EQ((*cases)[3].result, Result::kNotRun);
}

TEST(KitGoogleTestXml, AReportCutOffOrOfAnotherKindIsNoReport) {
  const std::string whole = kReport;
  // The cuts leave nothing, a root start tag broken off after its first attribute, half a report,
  // and a report that lacks just the root's end tag: that tag and the line breaks around it are 15
  // characters.
  for (const std::size_t cut : {std::size_t{0}, std::size_t{60}, whole.size() / 2, whole.size() - 15}) {
    EXPECT_FALSE(ReadGoogleTestXml(whole.substr(0, cut)).has_value()) << "cut at " << cut;
  }
  // Well-formed, but the root is not a test report's.
  EXPECT_FALSE(ReadGoogleTestXml("<html><body></body></html>").has_value());
  // Both elements are closed, but in crossed order.
  EXPECT_FALSE(ReadGoogleTestXml("<testsuites><testsuite></testsuites></testsuite>").has_value());
  // A complete report without a single case is still a report; only JudgeGroup makes a failure of
  // it.
  EXPECT_TRUE(ReadGoogleTestXml("<testsuites tests=\"0\"/>").has_value());
}

// Builds a case in the order name, result, skip message; the message stays empty unless the case
// is a skip.
TestCaseResult Case(const char* name, TestCaseResult::Result result, const char* why = "") {
  return {name, result, why};
}

TEST(KitGoogleTestXml, ExitCodeAndCasesMakeTheGroupsOutcome) {
  using Result = TestCaseResult::Result;
  using Status = Outcome::Status;
  const std::vector<TestCaseResult> all_passed = {Case("G.a", Result::kPassed), Case("G.b", Result::kPassed)};
  // Three skips with two different reasons: the outcome counts the cases, 3, but names each reason
  // once.
  const std::vector<TestCaseResult> some_skipped = {
      Case("G.a", Result::kPassed), Case("G.b", Result::kSkipped, "needs a CJK font"),
      Case("G.c", Result::kSkipped, "needs a CJK font"), Case("G.d", Result::kSkipped, "needs 144 DPI")};
  // The case that did not run neither counts as a skip nor keeps the group from being skipped as a
  // whole.
  const std::vector<TestCaseResult> all_skipped = {Case("G.b", Result::kSkipped, "needs a CJK font"),
                                                   Case("G.c", Result::kSkipped, "needs a CJK font"),
                                                   Case("G.x", Result::kNotRun)};
  const std::vector<TestCaseResult> failing = {Case("G.a", Result::kFailed), Case("G.b", Result::kPassed),
                                               Case("G.c", Result::kFailed)};
  const std::vector<TestCaseResult> none = {Case("G.x", Result::kNotRun)};
  struct Row {
    const char* label;
    unsigned long code;
    // No value means that no report could be read, which is different from a report with an empty
    // list.
    std::optional<std::vector<TestCaseResult>> cases;
    Status status;
    const char* text;
  } rows[] = {
      {"all passed", 0, all_passed, Status::kPassed, "passed"},
      {"some skipped", 0, some_skipped, Status::kPassed, "passed, 3 skipped: needs a CJK font; needs 144 DPI"},
      {"all skipped", 0, all_skipped, Status::kSkipped, "skipped: needs a CJK font"},
      {"no test ran", 0, none, Status::kFailed, "failed: the filter selected no test"},
      {"failing tests", 1, failing, Status::kFailed, "failed: G.a; G.c"},
      {"nonzero, nothing failed", 3, all_passed, Status::kFailed, "failed: exit code 3"},
      {"crash, no report", 0xC0000005UL, std::nullopt, Status::kFailed,
       "failed: crashed (exit code 0xC0000005), no test report"},
      {"exit 0, no report", 0, std::nullopt, Status::kFailed, "failed: no test report was written"},
  };
  for (const Row& row : rows) {
    // Puts the row's label into a failure message, since all rows share the same two checks.
    SCOPED_TRACE(row.label);
    const Outcome outcome = JudgeGroup(row.code, row.cases);
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_EQ(outcome.text, row.text);
  }
}

}  // namespace
}  // namespace runner
