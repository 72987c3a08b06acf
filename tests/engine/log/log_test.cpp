#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"

TEST(Log, MarkupIsStrippedOrTurnedIntoTerminalColours) {
  struct Case {
    const char* in;
    const char* plain;
    const char* ansi;
  };
  const Case cases[] = {
      {"<color=green>Ads log [Admob]:</color> ready", "Ads log [Admob]: ready", "\x1b[32mAds log [Admob]:\x1b[0m ready"},
      {"<color=red>Ads log [x]:</color> fail", "Ads log [x]: fail", "\x1b[31mAds log [x]:\x1b[0m fail"},
      {"a < b and <tag> stay", "a < b and <tag> stay", "a < b and <tag> stay"},
      {"<color=yellow>GA log:</color> open_egg", "GA log: open_egg", "\x1b[33mGA log:\x1b[0m open_egg"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(engine::StripMarkup(c.in), c.plain);
    EXPECT_EQ(engine::MarkupToAnsi(c.in), c.ansi);
  }
}

TEST(Log, CaptureSeesExactLinesAndLevels) {
  engine::Log log;
  auto capture = std::make_shared<engine::CaptureLogSink>();
  log.AddSink(capture);
  log.Info("<color=green>hello</color>");
  log.Error("bad thing");
  ASSERT_EQ(capture->lines().size(), 2u);
  EXPECT_EQ(capture->lines()[0].text, "<color=green>hello</color>");
  EXPECT_EQ(capture->Count("bad", engine::LogLevel::Error), 1u);
  EXPECT_EQ(capture->Count("bad", engine::LogLevel::Info), 0u);
}
