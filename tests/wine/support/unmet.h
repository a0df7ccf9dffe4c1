// Cases that need a condition this system may lack report themselves
// skipped, naming it, rather than pass or fail. A set-up object that asks
// for such a condition gives Unmet(): empty when the condition holds, else
// the text that names it ("needs ...").
#pragma once

#include <gtest/gtest.h>

#include <string>

// GTEST_SKIP() with the text of UNMET when it is not empty. Like GTEST_SKIP,
// it returns from the calling function (the test body or SetUp), so that
// nothing after it runs on a system without the condition.
#define SKIP_UNLESS_MET(unmet)                                                    \
  switch (0)                                                                      \
  case 0:                                                                         \
  default:                                                                        \
    if (const std::string unmet_condition_ = (unmet); unmet_condition_.empty()) { \
    } else                                                                        \
      GTEST_SKIP() << unmet_condition_

namespace wine_test {

// The rows of a table of cases that could not run here. The case runs the
// others, then reports itself skipped naming these rows and their
// conditions: SKIP_UNLESS_MET(rows.Unmet()) at its end. Failures of the
// rows that ran still fail it.
class UnmetRows {
 public:
  // True when UNMET is empty; otherwise notes ROW with it, and the caller
  // leaves the row out.
  bool Met(const std::string& row, const std::string& unmet);
  // Empty when every row ran.
  std::string Unmet() const { return unmet_; }

 private:
  std::string unmet_;
};

// Empty when the system's ANSI code page (GetACP) is CODE_PAGE. On Windows
// the system locale fixes it for every program. Under Wine each group's
// environment sets it for the processes of the group, and a code page that
// does not fit is a fault of the run: a failure as well.
std::string UnmetCodePage(unsigned code_page);

}  // namespace wine_test
