/*
 * Runs the game as a child with a pipe on descriptor 3 and turns the bytes read from it into
 * lines. The constructor forks and starts the game, NextLine fills a buffer and cuts lines from
 * it, and Kill ends and reaps the child. Drain and how come after that, since they need the rest
 * of the pipe and the exit status.
 */
#include "game_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace kiblo::killtest {

// The descriptor the game finds its trace on (KIBLO_WRITE_TRACE_FD).
constexpr int kTraceFd = 3;

GameProcess::GameProcess(const std::vector<std::string>& argv, const std::filesystem::path& output) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test
    ::dup2(fds[1], kTraceFd);  // dup2 clears close-on-exec on the copy
    // O_TRUNC makes each run overwrite the output of the one before.
    int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    ::setenv("KIBLO_WRITE_TRACE_FD", "3", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent has just closed its write end; while it held one, read would never report the end
  // of the trace.
  trace_ = fds[0];
}

GameProcess::~GameProcess() {
  if (!reaped_) Kill();
  if (trace_ >= 0) ::close(trace_);
}

std::optional<std::string> GameProcess::NextLine(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Buffered lines go out before the end or the deadline is looked at, so none already read is
    // held back.
    if (size_t nl = pending_.find('\n'); nl != std::string::npos) {
      std::string line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return line;
    }
    if (eof_) return std::nullopt;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) return std::nullopt;
    pollfd p{trace_, POLLIN, 0};
    // The cast drops fractions, so one is added: with 0.4 ms left, poll waits 1 ms instead of
    // spinning on 0.
    int ready = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      continue;
    }
    char buffer[4096];
    ssize_t n = ::read(trace_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // An unfinished last line stays in the buffer and is never handed out.
      eof_ = true;
      continue;
    }
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

bool GameProcess::Kill() {
  // Once reaped, the pid may belong to another process, so it must not be signalled again.
  if (reaped_) return false;
  ::kill(pid_, SIGKILL);
  while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
  // A game that had already exited keeps its own status despite the signal, which makes this
  // false.
  return WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
}

std::string GameProcess::how() const {
  if (WIFSIGNALED(status_))
    return WTERMSIG(status_) == SIGKILL ? "killed" : "signal " + std::to_string(WTERMSIG(status_));
  return "exit code " + std::to_string(WEXITSTATUS(status_));
}

std::vector<std::string> GameProcess::Drain() {
  std::vector<std::string> lines;
  // Bounds the wait in case the end of the pipe does not come.
  const auto forever = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (auto line = NextLine(forever)) lines.push_back(std::move(*line));
  return lines;
}

}  // namespace kiblo::killtest
