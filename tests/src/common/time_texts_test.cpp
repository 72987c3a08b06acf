/*
 * Checks how Master turns seconds and minutes into display text, one table row per conversion and
 * input. The conversions work on plain numbers, so no application is built.
 */
#include <gtest/gtest.h>

#include "common/master.hpp"

namespace {

using Orvik::Common::Master;

struct TextCase {
  // A plain function pointer lets one table cover several static converters that share this
  // signature.
  std::string (*convert)(long long);
  long long input;
  const char* text;
};
class TimeTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(TimeTexts, Text) {
  const auto c = GetParam();
  EXPECT_EQ(c.convert(c.input), c.text) << c.input;
}

// 3725 seconds are 1 h, 2 min and 5 s. ConvertSecond shows the hours once there are any, while
// ConvertSecond2 keeps just the minutes and seconds, "02:05". ConvertMinute leaves out parts that
// are zero: 1470 is 1440 + 30, so it reads "1d 30m", and 4625 is 3 days (4320) plus 305 minutes,
// "3d 5h 5m".
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeTexts,
    ::testing::Values(TextCase{Master::ConvertSecond, 5, "05"}, TextCase{Master::ConvertSecond, 59, "59"},
                      TextCase{Master::ConvertSecond, 60, "01:00"}, TextCase{Master::ConvertSecond, 125, "02:05"},
                      TextCase{Master::ConvertSecond, 3599, "59:59"}, TextCase{Master::ConvertSecond, 3725, "01:02:05"},
                      TextCase{Master::ConvertSecond, 86399, "23:59:59"},
                      TextCase{Master::ConvertSecond, 90061, "1d 01:01:01"},
                      TextCase{Master::ConvertSecond2, 3725, "02:05"}, TextCase{Master::ConvertSecond2, 90061, "01:01"},
                      TextCase{Master::ConvertSecondWithPara, 5, "5s"},
                      TextCase{Master::ConvertSecondWithPara, 125, "02m 05s"},
                      TextCase{Master::ConvertSecondWithPara, 3725, "01h 02m 05s"},
                      TextCase{Master::ConvertSecondWithPara, 86399, "23h 59m 59s"},
                      TextCase{Master::ConvertSecondWithPara, 86400, "> 2 days"},
                      TextCase{Master::ConvertMinute, 45, "45m"}, TextCase{Master::ConvertMinute, 120, "2h"},
                      TextCase{Master::ConvertMinute, 125, "2h 5m"}, TextCase{Master::ConvertMinute, 1440, "1d"},
                      TextCase{Master::ConvertMinute, 1470, "1d 30m"}, TextCase{Master::ConvertMinute, 4625, "3d 5h 5m"},
                      TextCase{Master::ConvertMinute, 1500, "1d 1h"}));

// The colour is passed without its hash sign, which the markup adds.
TEST(RichText, ColourMarkup) { EXPECT_EQ(Master::ColorRichText("Hi", "ff0000"), "<color=#ff0000>Hi</color>"); }

}  // namespace
