#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kiblo::killtest {

// One run of the game as a child process whose write trace (the lines of
// engine::WriteTrace) comes back through a pipe, read line by line; its output goes to a
// file. Ended only by Kill (SIGKILL) or by itself.
class GameProcess {
 public:
  GameProcess(const std::vector<std::string>& argv, const std::filesystem::path& output);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The next trace line, waiting at most until `deadline`; none at the deadline or once the
  // game has closed its end (it ended: see ended()).
  std::optional<std::string> NextLine(std::chrono::steady_clock::time_point deadline);
  bool ended() const { return eof_; }
  // SIGKILL, then waits for it. True when the kill is what ended it (it was still running).
  bool Kill();
  // How it ended, once Kill has returned: "killed", "exit code N" or "signal N".
  std::string how() const;
  // Every line it wrote before it ended (call after Kill or once ended()).
  std::vector<std::string> Drain();

 private:
  pid_t pid_ = -1;
  int trace_ = -1;
  bool eof_ = false;
  bool reaped_ = false;
  int status_ = 0;
  std::string pending_;
};

}  // namespace kiblo::killtest
