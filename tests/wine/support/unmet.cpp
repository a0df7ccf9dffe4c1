/*
 * Words the conditions that this system lacks, for the cases that skip themselves.
 */
#include "support/unmet.h"

#include <windows.h>

#include "support/test_paths.h"

namespace wine_test {

bool UnmetRows::Met(const std::string& row, const std::string& unmet) {
  if (unmet.empty()) return true;
  // Two rows left out read "a: needs x; b: needs y".
  unmet_ += (unmet_.empty() ? "" : "; ") + row + ": " + unmet;
  return false;
}

std::string UnmetCodePage(unsigned code_page) {
  const UINT system = GetACP();
  if (system == code_page) return {};
  const std::string unmet = "needs the ANSI code page " + std::to_string(code_page) + " (this system's is " +
                            std::to_string(system) + ": the system locale for programs that are not Unicode)";
  // ADD_FAILURE does not return, so the caller still gets the text and can skip.
  if (RunningUnderWine()) ADD_FAILURE() << unmet << "; the group's environment sets it under Wine";
  return unmet;
}

}  // namespace wine_test
