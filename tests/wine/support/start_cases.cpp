/*
 * Walks a table in order; each row's registry value lives for one loop pass, so rows never
 * overlap.
 */
#include "support/start_cases.h"

#include <gtest/gtest.h>

namespace wine_test {

void RunCases(const StartCase* begin, const StartCase* end) {
  for (const StartCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->label);
    RegisteredWallPaper registered(c->value);
    if (testing::Test::HasFatalFailure()) return;
    ExpectStartOutcome(c->expected);
  }
}

}  // namespace wine_test
