// The start shared by the test programs that change the system: they refuse
// to run outside a Windows that may be thrown away, before any test changes
// anything (the runner refuses too, but a test program can be started on
// its own).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "shared/throwaway.h"
#include "support/abandoned_changes.h"
#include "window_reader/this_process.h"

namespace {

void WriteError(const std::wstring& text) {
  std::fputws(text.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool throwaway = kit::TakeThrowawaySwitch(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests changes nothing, and the runners list them anywhere.
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  const std::wstring refusal = kit::ThrowawayRefusal(window_reader::PathOfThisProgram(), throwaway);
  if (!refusal.empty()) {
    WriteError(refusal);
    return 3;
  }
  for (int i = 1; i < argc; ++i) {
    const std::size_t length = std::wcslen(wine_test::kAbandonSwitch);
    if (std::wcsncmp(argv[i], wine_test::kAbandonSwitch, length) == 0) {
      const int code = wine_test::AbandonChanges(argv[i] + length);
      if (code >= 0) return code;
      WriteError(std::wstring(L"unknown ") + argv[i] + L" (fail or hang)\n");
      return 2;
    }
  }
  return RUN_ALL_TESTS();
}
