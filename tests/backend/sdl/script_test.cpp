/*
 * Feeds script text to Script::Parse and argument lists to CommandLine::Parse, then compares what
 * comes back field by field. A script that fails to parse converts to false and leaves its message
 * in the string passed in; a command line returns its options and an error together, the error
 * empty on success. Messages are compared whole, so a change of wording in either parser has to be
 * made here too.
 */
#include "app/script.hpp"

#include <gtest/gtest.h>

#include "app/command_line.hpp"

using kiblo::Script;
using kiblo::ScriptVerb;

namespace {

TEST(Script, GoodLines) {
  struct Case {
    const char* line;
    ScriptVerb verb;
    double at;
    engine::Vec2 from, to;
    double seconds;
    const char* text;
  };
  // Every field is compared, so a row also pins what its verb leaves at zero or empty. "100 200"
  // is a point because both words are numbers; "Menu/10 20" is a path because its first word is
  // not. Paths and file names keep their inner spaces.
  std::vector<Case> cases = {
      {"at 1 tap 100 200", ScriptVerb::Tap, 1, {100, 200}, {}, 0, ""},
      {"  at 0.5   tap  960.5 540  # centre", ScriptVerb::Tap, 0.5, {960.5f, 540}, {}, 0, ""},
      {"at 2 tap Canvas/Theme panel/Play button", ScriptVerb::TapPath, 2, {}, {}, 0, "Canvas/Theme panel/Play button"},
      {"at 2 tap Menu/10 20", ScriptVerb::TapPath, 2, {}, {}, 0, "Menu/10 20"},
      {"at 3 press 10 20", ScriptVerb::Press, 3, {10, 20}, {}, 0, ""},
      {"at 3 release 30 40", ScriptVerb::Release, 3, {30, 40}, {}, 0, ""},
      {"at 4 drag 100 500 900 500 0.75", ScriptVerb::Drag, 4, {100, 500}, {900, 500}, 0.75, ""},
      {"at 5 screenshot shots/egg open.png", ScriptVerb::Screenshot, 5, {}, {}, 0, "shots/egg open.png"},
      {"at 6 quit", ScriptVerb::Quit, 6, {}, {}, 0, ""},
  };
  for (auto& c : cases) {
    std::string error;
    auto s = Script::Parse(c.line, &error);
    // Stops the test here on a failed parse, since the lines below dereference s and then read its
    // first action.
    ASSERT_TRUE(s) << c.line << ": " << error;
    ASSERT_EQ(s->actions.size(), 1u) << c.line;
    const auto& a = s->actions[0];
    EXPECT_EQ(a.verb, c.verb) << c.line;
    EXPECT_DOUBLE_EQ(a.at, c.at) << c.line;
    EXPECT_EQ(a.from, c.from) << c.line;
    EXPECT_EQ(a.to, c.to) << c.line;
    EXPECT_DOUBLE_EQ(a.seconds, c.seconds) << c.line;
    EXPECT_EQ(a.text, c.text) << c.line;
  }
}

TEST(Script, BadLinesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  std::vector<Case> cases = {
      {"tap 1 2", "line 1: expected 'at SECONDS ACTION ...'"},
      {"# fine\nat x tap 1 2", "line 2: bad time 'x'"},
      {"at -1 tap 1 2", "line 1: bad time '-1'"},
      {"at 2 tap 1 2\nat 1 tap 1 2", "line 2: time 1 comes before the line above's"},
      {"at 1 tap", "line 1: tap needs X Y or an object path"},
      {"at 1 press 1", "line 1: press needs X Y"},
      {"at 1 release 1 2 3", "line 1: release needs X Y"},
      {"at 1 drag 1 2 3 4", "line 1: drag needs X1 Y1 X2 Y2 SECONDS"},
      {"at 1 drag 1 2 3 4 -1", "line 1: drag needs X1 Y1 X2 Y2 SECONDS"},
      {"at 1 screenshot", "line 1: screenshot needs a file"},
      {"at 1 quit now", "line 1: quit takes nothing after it"},
      {"at 1 jump", "line 1: unknown action 'jump'"},
      {"at 1", "line 1: missing action"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Script::Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Script, CommentsBlankLinesAndEqualTimes) {
  // The # inside a#1.png belongs to the name, while the one after a space starts a comment. The
  // carriage return must not spoil the number before it, and a null error pointer is accepted.
  auto s = Script::Parse("# a play-through\n\nat 1 tap 1 2\r\nat 1 screenshot a#1.png # shot\n   \nat 1.5 quit\n", nullptr);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->actions.size(), 3u);
  EXPECT_EQ(s->actions[1].text, "a#1.png");
  EXPECT_EQ(s->actions[2].line, 6);
}

TEST(CommandLine, Flags) {
  using kiblo::CommandLine;
  auto ok = CommandLine::Parse({"--headless", "--frames", "120", "--screenshot", "out.png@60", "--screenshot=b@c.png@7",
                                "--window", "800x600", "--camera=synthetic", "--data-dir", "/tmp/d", "--content-dir",
                                "c", "--script", "s.txt", "--fullscreen", "--network=offline"});
  ASSERT_EQ(ok.error, "");
  const auto& o = ok.options;
  EXPECT_TRUE(o.headless && o.fullscreen);
  EXPECT_EQ(o.frames, 120);
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0].file, "out.png");
  EXPECT_EQ(o.screenshots[0].frame, 60);
  EXPECT_EQ(o.screenshots[1].file, "b@c.png");
  EXPECT_EQ(o.screenshots[1].frame, 7);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.camera, "synthetic");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.contentDir, "c");
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.network, "offline");
  EXPECT_EQ(CommandLine::Parse({}).options.network, "auto");

  struct Bad {
    std::vector<std::string> args;
    const char* error;
  };
  std::vector<Bad> bad = {
      {{"--fly"}, "unknown option '--fly'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "bad value for --frames: '0' (expected a whole number of frames, 1 or more)"},
      {{"--window", "big"}, "bad value for --window: 'big' (expected WIDTHxHEIGHT, 16 to 16384 each)"},
      {{"--screenshot", "out.png"}, "bad value for --screenshot: 'out.png' (expected PATH@FRAME, FRAME 1 or more)"},
      {{"--camera", "usb"}, "bad value for --camera: 'usb' (expected synthetic or v4l2)"},
      {{"--network", "wifi"}, "bad value for --network: 'wifi' (expected auto, online or offline)"},
  };
  for (auto& b : bad) EXPECT_EQ(CommandLine::Parse(b.args).error, b.error) << b.args[0];
}

}  // namespace
