#pragma once
#include <sys/types.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kiblo::killtest {

// What a data folder holds after a kill, against what the game said it had kept: the
// progress file must parse and hold every kept key; every file of the file area under its
// final name must be whole (a picture that decodes to its end, a video equal to one of the
// server's creatives); the in-house default ad the next start would read is one ad of the
// server's catalogue whole (its name, video and pictures), and once there is one it stays.
// Temporary files ("<name>.tmp-<pid>-<n>") show which write a kill cut.
class FolderCheck {
 public:
  FolderCheck(std::filesystem::path dataDir, std::filesystem::path creativesDir);

  struct Result {
    std::vector<std::string> missing;       // kept keys not in the progress file
    std::vector<std::string> damaged;       // files not whole (or a progress file that does not parse)
    std::vector<std::string> cutWrites;     // final names whose write `pid` left a temporary of
    int strays = 0;                          // temporaries of any process, now
  };
  Result Check(const std::set<std::string>& kept, pid_t pid) const;

 private:
  bool WholeVideo(const std::filesystem::path& file) const;
  // What is wrong with the default ad the next start reads from `prefs` (empty: nothing).
  std::string DefaultAdProblem(const nlohmann::json& prefs) const;

  std::filesystem::path data_;
  std::vector<std::string> videos_;  // the creatives' bytes
  std::filesystem::path creatives_;
  nlohmann::json catalogue_;
  mutable bool hadDefault_ = false;
};

}  // namespace kiblo::killtest
