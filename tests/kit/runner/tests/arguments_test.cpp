/*
 * Checks ParseArguments from both sides: one long command line that must be read in full, and a
 * table of bad ones that must each be refused with a fitting message.
 */
#include "runner/arguments.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

// Mixes "--name value" with "--name=value" to show that both forms reach the same option. The
// --only switch is given twice, once with a comma list, and its names must add up in the order
// given: PickerForm, ErrorBox, Rules.
TEST(KitArguments, ReadsEverySwitchWithSpaceOrEqualsValues) {
  Options options;
  std::string error;
  ASSERT_TRUE(ParseArguments(
      {"--throwaway", "--arch", "x64", "--only", "PickerForm,ErrorBox", "--only=Rules", "--time-limit=30", "--results",
       "C:\\r s", "--force-fallback", "dpi", "--force-fallback=job", "--test-abandon", "PickerForm=hang"},
      options, error))
      << error;
  EXPECT_TRUE(options.throwaway);
  EXPECT_FALSE(options.sandbox);
  EXPECT_EQ(options.arch, "x64");
  EXPECT_EQ(options.only, (std::vector<std::string>{"PickerForm", "ErrorBox", "Rules"}));
  EXPECT_EQ(options.time_limit_seconds, 30u);
  EXPECT_EQ(options.results, "C:\\r s");
  EXPECT_EQ(options.forced_fallbacks, (std::set<std::string>{"dpi", "job"}));
  EXPECT_EQ(options.abandon.at("PickerForm"), "hang");

  // Parses into the options already filled above, so it also checks that values from an earlier
  // call do not linger: 30 seconds must be 900 again.
  ASSERT_TRUE(ParseArguments({}, options, error));
  EXPECT_EQ(options.arch, "all");
  EXPECT_EQ(options.time_limit_seconds, 900u);
  EXPECT_FALSE(options.throwaway);
}

// Each row holds a bad command line and a fragment of the expected message, so the text around the
// fragment may change freely. A new row needs at least one argument, because a failure is labelled
// with args[0].
TEST(KitArguments, RefusesWhatItDoesNotKnow) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--arch", "arm64"}, "--arch takes"},
      {{"--arch"}, "needs a value"},
      {{"--time-limit", "0"}, "--time-limit takes"},
      {{"--time-limit", "-5"}, "--time-limit takes"},
      {{"--time-limit", "10s"}, "--time-limit takes"},
      {{"--force-fallback", "font"}, "--force-fallback takes"},
      {{"--test-abandon", "PickerForm"}, "--test-abandon takes"},
      {{"--test-abandon", "=fail"}, "--test-abandon takes"},
      {{"--test-abandon", "G=crash"}, "--test-abandon takes"},
      {{"--throwaway=yes"}, "takes no value"},
      {{"--sandbox-file-only"}, "goes with --sandbox"},
      {{"--trowaway"}, "unknown argument \"--trowaway\""},
  };
  for (const auto& c : cases) {
    Options options;
    std::string error;
    EXPECT_FALSE(ParseArguments(c.args, options, error)) << c.args[0];
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace runner
