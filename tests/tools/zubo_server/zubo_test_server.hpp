#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "zubo_server.hpp"

namespace kiblo::zubo::testing {

// A fresh data folder, removed again at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The device record a game sends, with `device_id` set.
nlohmann::ordered_json DeviceJson(const std::string& deviceId = "device-1");

// The real server on 127.0.0.1, plain HTTP on a free port, with the committed creatives and
// a fresh store; and a client talking to it.
class ZuboTestServer {
 public:
  static constexpr const char* kKey = ServerSettings::kDevelopmentKey;

  explicit ZuboTestServer(ServerSettings settings = Settings());
  ~ZuboTestServer();
  ZuboTestServer(const ZuboTestServer&) = delete;
  ZuboTestServer& operator=(const ZuboTestServer&) = delete;

  // The settings the tests start from: --http --port 0 --threads 16, the data folder unset.
  static ServerSettings Settings();

  httplib::Result Post(const std::string& command, const std::string& body, const std::string& key = kKey);
  httplib::Result Get(const std::string& path);
  // POSTs an admin form (`a=b&c=d`) and expects it accepted.
  void Admin(const std::string& path, const std::string& form);
  // The stored commands, in arrival order.
  nlohmann::json Requests();

  [[nodiscard]] int port() const { return server_->port(); }
  [[nodiscard]] ZuboServer& server() { return *server_; }
  // Stops the server (a request's line is written after its answer) and gives the log.
  std::string StopAndReadLog();
  httplib::Client& client() { return client_; }

 private:
  TempDir data_;
  std::ostringstream log_;
  std::unique_ptr<ZuboServer> server_;
  httplib::Client client_;
};

}  // namespace kiblo::zubo::testing
