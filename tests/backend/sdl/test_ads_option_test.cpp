/*
 * Parses command lines with and without --test-ads and checks the stored setting and the error
 * text: absent leaves it empty, a good value is kept verbatim, a malformed or missing one is
 * refused.
 */
#include <gtest/gtest.h>

#include "app/command_line.hpp"

namespace {

using kiblo::CommandLine;

TEST(CommandLine, TestAdsTakesTheNetworksSettingsAndRefusesMalformedOnes) {
  EXPECT_EQ(CommandLine::Parse({}).options.testAds, "");
  auto ok = CommandLine::Parse({"--test-ads", "fill=no,delay=0"});
  ASSERT_EQ(ok.error, "");
  EXPECT_EQ(ok.options.testAds, "fill=no,delay=0");
  EXPECT_EQ(CommandLine::Parse({"--test-ads=fill=maybe"}).error,
            "bad value for --test-ads: 'fill=maybe' (test ads: cannot read the setting 'fill=maybe')");
  EXPECT_EQ(CommandLine::Parse({"--test-ads"}).error, "--test-ads needs a value");
}

}  // namespace
