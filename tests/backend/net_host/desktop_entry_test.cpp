/*
 * Feeds desktop entry text to the parser and checks which lines it takes and how an Exec value
 * splits into arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/host/desktop_entry.hpp"

using engine::DesktopEntry;

TEST(DesktopEntry, ExecBecomesArgumentsWithoutAShell) {
  struct Case {
    std::string exec;
    std::vector<std::string> args;
  };
  // A lone %U or %f yields no argument, `--icon=%i` keeps its literal part and `%%` becomes one
  // percent sign. Shell characters stay plain text, and an unterminated quote gives an empty list
  // instead of half a command.
  std::vector<Case> cases = {
      {"game", {"game"}},
      {"game --fullscreen %U", {"game", "--fullscreen"}},
      {"game %f --icon=%i", {"game", "--icon="}},
      {"\"/opt/My Games/game\" \"a \\\"quoted\\\" word\" tail", {"/opt/My Games/game", "a \"quoted\" word", "tail"}},
      {"env GAME=1 game 100%%", {"env", "GAME=1", "game", "100%"}},
      // The value's own escapes come first: \s is a blank, so it separates arguments.
      {"game\\sone two", {"game", "one", "two"}},
      {"game $(rm -rf x) ;|&", {"game", "$(rm", "-rf", "x)", ";|&"}},
      {"\"unterminated", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    auto entry = DesktopEntry::Parse("[Desktop Entry]\nExec=" + c.exec + "\n");
    ASSERT_TRUE(entry) << c.exec;
    EXPECT_EQ(entry->Arguments(), c.args) << c.exec;
  }
}

TEST(DesktopEntry, ReadsOnlyItsOwnGroup) {
  // Wrong Exec lines stand before, inside (`Exec[fr]`) and after the right group. The blanks
  // around `=` and the carriage return must not end up in the values.
  auto entry = DesktopEntry::Parse(
      "# comment\n[Desktop Action new]\nExec=wrong\n[Desktop Entry]\nType = Application\nExec[fr]=faux\n"
      "Exec=right\r\nHidden=true\n[Other]\nExec=also wrong\n");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->type(), "Application");
  EXPECT_EQ(entry->exec(), "right");
  EXPECT_TRUE(entry->hidden());
  EXPECT_FALSE(DesktopEntry::Parse("[Something]\nExec=x\n"));
  EXPECT_FALSE(DesktopEntry::Load("/nonexistent/file.desktop"));
}
