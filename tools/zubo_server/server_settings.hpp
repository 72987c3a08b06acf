#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kiblo::zubo {

// Everything the ad server can be told at start; main.cpp documents the command line.
struct ServerSettings {
  // The one place of the server's default port (the game's development endpoint names it too).
  static constexpr int kDefaultPort = 8443;
  // The development key, the same as content's "ZuboAds config" record. A real deployment
  // passes its own through --access-key-file or KIBLO_ZUBO_ACCESS_KEY.
  static constexpr const char* kDevelopmentKey = "kiblo-eggs-dev-key";

  std::string host = "127.0.0.1";
  int port = kDefaultPort;
  bool tls = true;
  int plainPort = -1;  // with HTTPS, the same addresses also over plain HTTP here (0: any); -1 off
  std::filesystem::path dataDir;
  std::filesystem::path certFile;  // empty: <dataDir>/cert.pem, made on first start
  std::filesystem::path keyFile;   // empty: <dataDir>/key.pem
  std::string accessKey = kDevelopmentKey;
  std::filesystem::path creativesDir;
  std::string publicUrl;  // empty: https://localhost:<port>, or http://<host>:<port>
  std::string countryCode = "US";
  std::string region = "CA";
  std::vector<std::pair<std::string, std::string>> faults;  // target, fault name
  int adLimit = -1;  // ads in an "ad-get" answer; -1 is the whole catalogue
  int adCount = 10;  // the answer's "ad_count"
  std::size_t maxBody = 64 * 1024;
  int threads = 64;
  std::filesystem::path logFile;  // empty: standard error
  bool quiet = false;
};

// Reads the command line (and KIBLO_ZUBO_ACCESS_KEY from the environment). Returns the
// settings, or nothing with `error` set (or empty for --help, with the usage in `error`).
std::optional<ServerSettings> ParseServerSettings(const std::vector<std::string>& args, std::string& error);

// The usage text printed by --help.
std::string ServerUsage();

// $XDG_DATA_HOME/kiblo-zubo-server, else ~/.local/share/kiblo-zubo-server.
std::filesystem::path DefaultDataDir();

}  // namespace kiblo::zubo
