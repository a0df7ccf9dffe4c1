// Tables of registered desktop pictures and the start each gives: one row a
// case, run one after another in the same fixture.
#pragma once

#include <string>

#include "support/registry_values.h"
#include "support/start_outcome.h"

namespace wine_test {

struct StartCase {
  // A path registered as a REG_SZ in the ANSI code page; the failure
  // messages name the case by its label and the path.
  StartCase(const char* label, const std::string& path, StartOutcome expected)
      : label(std::string(label) + ": " + path),
        value(WallPaperValue::Text(REG_SZ, path)),
        expected(std::move(expected)) {}
  // Any value, named by its label alone.
  StartCase(const char* label, WallPaperValue value, StartOutcome expected)
      : label(label), value(std::move(value)), expected(std::move(expected)) {}

  std::string label;
  WallPaperValue value;
  StartOutcome expected;
};

// For each case: registers its value, then ExpectStartOutcome. Stops at a
// value that cannot be registered.
void RunCases(const StartCase* begin, const StartCase* end);

}  // namespace wine_test
