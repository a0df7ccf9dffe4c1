/*
 * Turns a test program's exit code and its GoogleTest XML report into one outcome for the group.
 * ReadGoogleTestXml walks the report and gathers its cases, or gives nothing when the text can't
 * be taken as a report. JudgeGroup then weighs those cases against the exit code: failures first,
 * then an empty selection, then skips.
 */
#include "runner/gtest_results.h"

#include <algorithm>

#include "runner/xml_reader.h"

namespace runner {

namespace {

// GoogleTest writes a skip's message as "<file>:<line>\n<message>".
std::string WithoutLocation(const std::string& message) {
  // "a.cpp:12\nno display" gives "no display"; a message without a line break comes back whole.
  const std::size_t newline = message.find('\n');
  return newline == std::string::npos ? message : message.substr(newline + 1);
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
  return text;
}

std::string ExitCodeText(unsigned long code) {
  // NTSTATUS values (0xC0000005 and the like) are a crash, not a return.
  if (code >= 0xC0000000UL) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex = "0x";
    // From shift 28 down to 0 the highest digit comes first and leading zeros are kept, so
    // 3221225477 becomes 0xC0000005.
    for (int shift = 28; shift >= 0; shift -= 4) hex += kDigits[(code >> shift) & 15];
    return "crashed (exit code " + hex + ")";
  }
  return "exit code " + std::to_string(code);
}

}  // namespace

std::optional<std::vector<TestCaseResult>> ReadGoogleTestXml(const std::string& xml) {
  std::vector<TestCaseResult> cases;
  bool in_case = false;
  bool root_is_report = false;
  bool first = true;
  // The callbacks share in_case: a testcase element sets it and the second callback clears it, so
  // a failure or skipped element outside a case isn't charged to the case before.
  const bool whole = WalkXml(
      xml,
      [&](const XmlElement& element) {
        if (first) root_is_report = element.name == "testsuites";
        first = false;
        const auto attribute = [&](const char* name) {
          const auto found = element.attributes.find(name);
          return found == element.attributes.end() ? std::string() : found->second;
        };
        if (element.name == "testcase") {
          TestCaseResult result;
          result.name = attribute("classname") + "." + attribute("name");
          if (attribute("status") == "notrun")
            result.result = TestCaseResult::Result::kNotRun;
          else if (attribute("result") == "skipped")
            result.result = TestCaseResult::Result::kSkipped;
          cases.push_back(result);
          in_case = true;
        } else if (in_case && element.name == "failure") {
          cases.back().result = TestCaseResult::Result::kFailed;
        } else if (in_case && element.name == "skipped") {
          // A failure outranks a skip in the same case, whichever element comes first.
          if (cases.back().result != TestCaseResult::Result::kFailed) {
            cases.back().result = TestCaseResult::Result::kSkipped;
          }
          // The first message that isn't empty is kept; later ones are ignored.
          if (cases.back().skip_message.empty()) cases.back().skip_message = WithoutLocation(attribute("message"));
        }
      },
      [&](const std::string& name) {
        if (name == "testcase") in_case = false;
      });
  // Cases gathered before the walk broke off are dropped, so half a report can't pass for a whole
  // one.
  if (!whole || !root_is_report) return std::nullopt;
  return cases;
}

Outcome Skipped(const std::string& why) { return {Outcome::Status::kSkipped, "skipped: " + why}; }
Outcome Failed(const std::string& what) { return {Outcome::Status::kFailed, "failed: " + what}; }

Outcome JudgeGroup(unsigned long exit_code, const std::optional<std::vector<TestCaseResult>>& cases) {
  if (!cases) {
    return Failed(exit_code == 0 ? "no test report was written" : ExitCodeText(exit_code) + ", no test report");
  }
  std::vector<std::string> failed, skip_messages;
  int ran = 0, skipped = 0;
  for (const TestCaseResult& test : *cases) {
    // Cases the filter left out don't count as run; a report of nothing else ends at ran == 0
    // below.
    if (test.result == TestCaseResult::Result::kNotRun) continue;
    ++ran;
    if (test.result == TestCaseResult::Result::kFailed) failed.push_back(test.name);
    if (test.result != TestCaseResult::Result::kSkipped) continue;
    ++skipped;
    const std::string message = test.skip_message.empty() ? test.name + " (no reason given)" : test.skip_message;
    // A search in the list, not a set, keeps the reasons in the order they first appeared, each
    // once.
    if (std::find(skip_messages.begin(), skip_messages.end(), message) == skip_messages.end()) {
      skip_messages.push_back(message);
    }
  }
  // A bad exit code fails the group even when no case failed, as in a crash after the report was
  // written. Failed names, where there are any, are shown in place of the code.
  if (exit_code != 0 || !failed.empty()) {
    if (failed.empty()) return Failed(ExitCodeText(exit_code));
    return Failed(Joined(failed));
  }
  if (ran == 0) return Failed("the filter selected no test");
  // Must follow the check for ran == 0, or an empty run (0 == 0) would count as skipped without a
  // reason.
  if (skipped == ran) return Skipped(Joined(skip_messages));
  if (skipped > 0) {
    return {Outcome::Status::kPassed, "passed, " + std::to_string(skipped) + " skipped: " + Joined(skip_messages)};
  }
  return {Outcome::Status::kPassed, "passed"};
}

}  // namespace runner
