// What a group's run came to: its exit code read together with the XML
// report that GoogleTest (1.12) wrote, read by a small parser of its own,
// since the kit brings no XML library to a bare Windows.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runner {

struct TestCaseResult {
  std::string name;  // Suite.Test
  enum class Result { kPassed, kFailed, kSkipped, kNotRun } result = Result::kPassed;
  // The skip's message without the file and line GoogleTest puts first.
  std::string skip_message;
};

// The test cases of a GoogleTest XML report, in its order; nothing when
// XML is no such report (cut off, empty, not XML).
std::optional<std::vector<TestCaseResult>> ReadGoogleTestXml(const std::string& xml);

struct Outcome {
  enum class Status { kPassed, kFailed, kSkipped } status = Status::kFailed;
  // "passed", "passed, 2 skipped: <why>", "skipped: <why>", "failed: <what>".
  std::string text;
};

// EXIT_CODE with the report's cases (nothing when no report was written).
Outcome JudgeGroup(unsigned long exit_code, const std::optional<std::vector<TestCaseResult>>& cases);

// Outcomes the runner decides itself.
Outcome Skipped(const std::string& why);
Outcome Failed(const std::string& what);

}  // namespace runner
