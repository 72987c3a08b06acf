/*
 * Checks the soak options of CommandLine::Parse: their defaults, their values, and the errors for
 * bad numbers or for options that do not go together.
 */
#include <gtest/gtest.h>

#include "app/command_line.hpp"

namespace {

using kiblo::CommandLine;

TEST(CommandLine, SoakTakesSecondsAndASeedForAHeadlessRunWithoutAScript) {
  auto none = CommandLine::Parse({});
  EXPECT_EQ(none.options.soakSeconds, 0);
  EXPECT_EQ(none.options.soakSeed, 1u);
  auto ok = CommandLine::Parse({"--headless", "--soak", "120", "--seed=42"});
  ASSERT_EQ(ok.error, "");
  EXPECT_EQ(ok.options.soakSeconds, 120);
  EXPECT_EQ(ok.options.soakSeed, 42u);

  struct Bad {
    std::vector<std::string> args;
    const char* error;
  };
  // The last two rows hold good values: they fail on the combination, once for want of --headless
  // and once for having a script.
  const Bad bad[] = {
      {{"--headless", "--soak", "0"}, "bad value for --soak: '0' (expected a whole number of seconds, 1 or more)"},
      {{"--headless", "--soak", "1.5"}, "bad value for --soak: '1.5' (expected a whole number of seconds, 1 or more)"},
      {{"--seed", "-3"}, "bad value for --seed: '-3' (expected a whole number, 0 or more)"},
      {{"--soak", "60"}, "--soak needs --headless and no --script"},
      {{"--headless", "--soak", "60", "--script", "s.txt"}, "--soak needs --headless and no --script"},
  };
  // Labelled by the last argument, which differs in each row, as the first does not.
  for (const auto& b : bad) EXPECT_EQ(CommandLine::Parse(b.args).error, b.error) << b.args.back();
}

}  // namespace
