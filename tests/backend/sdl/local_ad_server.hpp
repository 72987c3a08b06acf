#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The studio's ad server as its own process, plain HTTP on 127.0.0.1 and a free port, with
// the committed creatives and a store in `dataDir`; stopped on destruction. ContentFor makes
// a copy of the game's content whose in-house network talks to it (its development address,
// its geolocation record), so that the executable can be pointed at it with --content-dir.
class LocalAdServer {
 public:
  explicit LocalAdServer(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    std::vector<std::string> args = {KIBLO_ZUBO_SERVER, "--http",     "--port", "0", "--data-dir", dataDir.string(),
                                     "--creatives",     KIBLO_ZUBO_CREATIVES, "--quiet"};
    const std::string log = (dataDir / "server.log").string();
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Ends with the test, however the test ends; its own lines stay out of the test's.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      dup2(out[1], STDOUT_FILENO);
      const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, STDERR_FILENO);
      close(out[0]);
      execv(KIBLO_ZUBO_SERVER, argv.data());
      _exit(127);
    }
    close(out[1]);
    if (pid_ < 0) {
      pid_ = 0;
      close(out[0]);
      return;
    }
    stream_ = fdopen(out[0], "r");
    char line[128] = {};
    if (stream_ && std::fgets(line, sizeof line, stream_)) std::sscanf(line, "listening on %d", &port_);
  }
  ~LocalAdServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (stream_) std::fclose(stream_);
  }
  LocalAdServer(const LocalAdServer&) = delete;
  LocalAdServer& operator=(const LocalAdServer&) = delete;

  int port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // A copy of the game's content at `folder` with the network's settings pointed here.
  std::filesystem::path ContentFor(const std::filesystem::path& folder) const {
    namespace fs = std::filesystem;
    fs::remove_all(folder);
    fs::copy(KIBLO_CONTENT, folder, fs::copy_options::recursive);
    const fs::path record = folder / "ZuboAds config.json";
    std::ifstream in(record);
    nlohmann::json config = nlohmann::json::parse(std::string{std::istreambuf_iterator<char>(in), {}});
    config["devServerUrl"] = origin() + "/api/v1";
    config["geolocationUrl"] = origin();
    config["devCertificateFile"] = "";
    std::ofstream(record, std::ios::trunc) << config.dump(2);
    return folder;
  }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
  FILE* stream_ = nullptr;
};
