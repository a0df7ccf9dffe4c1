// Every file of the public BMP conformance suite (good, questionable and bad
// files, and one of a related format; the CMake cache variable
// NUVELTO_BMPSUITE_DIR, by default the project's tests/fixtures/bmpsuite,
// found at run time: support/test_paths.h)
// chosen in the running program. Good files are shown without a
// message; the others are shown or refused with one of the program's bitmap
// messages; after each, the program is alive and answers. The outcome of
// every file is printed as a table.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/folders.h"
#include "support/preview_test.h"
#include "support/test_paths.h"
#include "window_reader/process_memory.h"
#include "window_reader/report_text.h"
#include "window_reader/this_process.h"
#include "window_reader/waiting.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

// What the program may say about a bitmap file it cannot show.
bool IsBitmapMessage(const std::wstring& text) {
  for (const wchar_t* known : {kInvalidBitmapText, kReadErrorText})
    if (text == known) return true;
  for (const wchar_t* prefix : {L"画像が大きすぎて表示できません: ", L"システムエラー。コード："})
    if (text.rfind(prefix, 0) == 0) return true;
  return false;
}

std::vector<std::wstring> BitmapNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const WIN32_FIND_DATAW& found : FindEntries(folder + L"\\*.bmp"))
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  std::sort(names.begin(), names.end());
  return names;
}

struct Outcome {
  std::wstring group;  // g, q, b or x
  std::wstring file;
  bool answered = false;  // the choice was handled and the program answers after it
  bool drawn = false;     // no message, and the box shows a picture
  std::vector<std::wstring> messages;

  std::string Text() const {
    if (!answered) return "NO ANSWER";
    if (!messages.empty()) return Describe(messages);
    return drawn ? "shown" : "loaded, nothing drawn";
  }
};

using BitmapSuite = PreviewTest;

TEST_F(BitmapSuite, EveryFileIsShownOrRefusedWithAMessageAndNoneHarmsTheProgram) {
  const std::wstring suite = BitmapSuiteFolder();
  ASSERT_FALSE(suite.empty())
      << "the BMP suite is missing: expected a folder bmpsuite beside " << Narrow(DirectoryOfThisProgram())
      << " or in it; the build links it there from the CMake cache variable NUVELTO_BMPSUITE_DIR of the MinGW"
         " build (build/win), e.g. NUVELTO_BMPSUITE_DIR=/path/to/bmpsuite scripts/setup.sh";

  std::vector<Outcome> outcomes;
  for (const wchar_t* group : {L"g", L"q", L"b", L"x"}) {
    const auto names = BitmapNames(suite + L"\\" + group);
    ASSERT_FALSE(names.empty()) << "no files in " << Narrow(suite) << "\\" << Narrow(group);
    for (const auto& name : names) {
      Outcome outcome;
      outcome.group = group;
      outcome.file = name;
      outcomes.push_back(outcome);
      ASSERT_NO_FATAL_FAILURE(
          Put(std::wstring(group) + L"-" + name, ReadFileBytes(suite + L"\\" + group + L"\\" + name)));
    }
  }
  ASSERT_NO_FATAL_FAILURE(Start());

  // The table is printed as it fills, so that it shows how far the program
  // came if one of the files stops it.
  std::printf("\nBMP suite in the preview box (%zu files):\n", outcomes.size());
  SIZE_T peak_memory = 0;
  for (Outcome& outcome : outcomes) {
    SCOPED_TRACE(Narrow(outcome.group + L"/" + outcome.file));
    ASSERT_NO_FATAL_FAILURE(Neutral());
    const Choice choice = Choose(parts_, outcome.group + L"-" + outcome.file);
    outcome.messages = choice.Messages();
    outcome.answered = choice.handled && picker_->Running() && SendAndWait(parts_.form, WM_NULL);
    if (outcome.answered && outcome.messages.empty()) {
      // A new picture replaces the grey one: drawn, or the window's colour.
      WaitUntil([&] { return BoxOnScreen(parts_.form).CountOtherThan(kNeutralGrey) > kBoxWidth * kBoxHeight / 2; },
                kScreenPatience);
      outcome.drawn = BoxOnScreen(parts_.form).CountOtherThan(kSkyBlue) > 0;
    }
    peak_memory = std::max(peak_memory, MemoryOf(picker_->ProcessId()).pagefile);
    std::string text = outcome.Text();
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " / ");
    std::printf("  %s/%-22s %s\n", Narrow(outcome.group).c_str(), Narrow(outcome.file).c_str(), text.c_str());
    std::fflush(stdout);
    ASSERT_TRUE(outcome.answered) << "the program does not answer any more: " << outcome.Text();
  }
  std::printf("The program's private memory peaked at %zu MB.\n", static_cast<std::size_t>(peak_memory >> 20));

  for (const Outcome& outcome : outcomes) {
    SCOPED_TRACE(Narrow(outcome.group + L"/" + outcome.file));
    if (outcome.group == L"g") {
      EXPECT_EQ("shown", outcome.Text()) << "a good file is not shown";
    } else {
      EXPECT_LE(outcome.messages.size(), 1u) << outcome.Text();
      for (const auto& message : outcome.messages)
        EXPECT_TRUE(IsBitmapMessage(message)) << "not one of the program's bitmap messages: " << outcome.Text();
    }
  }
  // None takes more than a modest amount of memory (the files are small).
  EXPECT_LT(peak_memory, SIZE_T{256} << 20);
}

}  // namespace
}  // namespace wine_test
