// A registered folder that the user may not enter gives the access-denied
// error, after which the list opens on its first entry.
//
// Root enters every folder, so this suite runs in a group of its own
// (scripts/lib/wine/wine-group-denied.sh) that makes a folder without any permission
// bits, passes its Windows path in NUVELTO_DENIED_FOLDER, and runs Wine
// without the capabilities that let root ignore permission bits.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/start_cases.h"
#include "support/start_outcome.h"

namespace wine_test {
namespace {

class AccessDenied : public StartFixture {};

TEST_F(AccessDenied, AFolderThatCannotBeEnteredGivesTheErrorBoxThenTheFirstEntry) {
  const char* denied = std::getenv("NUVELTO_DENIED_FOLDER");
  if (!denied || !*denied) GTEST_SKIP() << "needs NUVELTO_DENIED_FOLDER: run it through wine-group-denied.sh";
  // The precondition, seen as the program will see it.
  ASSERT_FALSE(SetCurrentDirectoryA((std::string(denied) + "\\").c_str()));
  ASSERT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError()) << "the folder can be entered";

  const auto denied_outcome = ErrorThenFirstEntry(L"ファイルへのアクセスが拒否されました.");
  const StartCase cases[] = {
      {"a file in the folder", std::string(denied) + "\\sea.bmp", denied_outcome},
      {"the folder itself, taken for a subfolder", denied, denied_outcome},
  };
  RunCases(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace wine_test
