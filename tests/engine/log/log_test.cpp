/*
 * Checks what each log sink does with colour markup and levels. The capture sink keeps lines as
 * written, the console sink turns markup into colour codes on a terminal and strips it elsewhere,
 * and the file sink writes plain text with the level in front. For the console, stderr is pointed
 * for a moment at a pipe or a pseudo-terminal, and the other end is read back.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"

TEST(Log, MarkupIsStrippedOrTurnedIntoTerminalColours) {
  struct Case {
    const char* in;
    const char* plain;
    const char* ansi;
  };
  // Colour tags are the markup that is handled; a lone "<" or another tag passes through both
  // functions unchanged.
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
  // The markup is still there, so a test searching captured lines has to match the raw text.
  EXPECT_EQ(capture->lines()[0].text, "<color=green>hello</color>");
  EXPECT_EQ(capture->Count("bad", engine::LogLevel::Error), 1u);
  EXPECT_EQ(capture->Count("bad", engine::LogLevel::Info), 0u);
}

namespace {
// Writes one line through a console sink made while stderr is `fd`.
void ConsoleOutput(int fd, engine::LogLevel level, const char* line) {
  // Sends anything still buffered to the old stderr before the descriptor changes, so it cannot
  // mix with the line under test.
  std::fflush(stderr);
  // Keeps a second descriptor to the real stderr, which the dup2 below would otherwise lose.
  int saved = dup(STDERR_FILENO);
  dup2(fd, STDERR_FILENO);
  {
    engine::ConsoleLogSink sink;  // looks at stderr when made
    sink.Write(level, line);
  }
  // Has to come before the restore, or buffered text would go to the real stderr instead of fd.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
}
// Everything up to the first line end; a terminal's master never reads end of file, and
// the terminal layer may hand the bytes over a moment after the write.
std::string ReadLine(int fd) {
  std::string out;
  char buffer[512];
  pollfd p{fd, POLLIN, 0};
  // Waits up to five seconds for each piece, so a line that never comes gives a failed comparison
  // and not a hang.
  while (out.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  std::erase(out, '\r');  // a terminal turns line ends into CR LF
  return out;
}
}  // namespace

TEST(Log, ConsoleColoursATerminalAndStripsMarkupElsewhere) {
  struct Case {
    bool terminal;
    engine::LogLevel level;
    const char* expect;
  };
  // On a terminal a further reset comes before the line end, even after the closing tag has
  // already reset the colour. Info lines carry no level prefix.
  const Case cases[] = {
      {false, engine::LogLevel::Info, "Ads log [x]: ok\n"},
      {false, engine::LogLevel::Error, "[error] Ads log [x]: ok\n"},
      {true, engine::LogLevel::Info, "\x1b[32mAds log [x]:\x1b[0m ok\x1b[0m\n"},
      {true, engine::LogLevel::Warning, "[warning] \x1b[32mAds log [x]:\x1b[0m ok\x1b[0m\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    int writeFd = -1, readFd = -1;
    if (c.terminal) {
      // The first descriptor is the terminal's master, used for reading; the second is the side
      // that programs see as a terminal, so the sink must write there.
      ASSERT_EQ(openpty(&readFd, &writeFd, nullptr, nullptr, nullptr), 0);
    } else {
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      readFd = fds[0], writeFd = fds[1];
    }
    // The write finishes before anything is read, which works because one short line fits in the
    // buffer of a pipe or terminal.
    ConsoleOutput(writeFd, c.level, "<color=green>Ads log [x]:</color> ok");
    EXPECT_EQ(ReadLine(readFd), c.expect);
    close(readFd);
    close(writeFd);
  }
}

TEST(Log, FileSinkAppendsPlainLinesWithTheirLevel) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  auto folder = std::filesystem::temp_directory_path() / ("kiblo-log-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  const auto file = folder / "data/game.log";  // its folder is made when missing
  for (const char* line : {"<color=red>Ads log [a]:</color> first", "second"}) {
    // A new sink is opened for each line, so the second one has to append to the existing file and
    // not empty it.
    engine::FileLogSink sink(file);
    ASSERT_TRUE(sink.ok());
    sink.Write(line[0] == '<' ? engine::LogLevel::Error : engine::LogLevel::Info, line);
  }
  std::ifstream in(file);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  // Only the end is compared, because other text comes before the level.
  EXPECT_TRUE(first.ends_with(" error Ads log [a]: first")) << first;
  EXPECT_TRUE(second.ends_with(" info second")) << second;
  std::filesystem::remove_all(folder);
}
