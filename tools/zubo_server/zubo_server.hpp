#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "ad_store.hpp"
#include "creative_folder.hpp"
#include "fault_switches.hpp"
#include "server_settings.hpp"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace kiblo::zubo {

// The studio's ad server: the five commands under /api/v1, the geolocation answer at
// /json/, the creatives under /creatives/, the stats page at / and the loopback-only admin
// endpoint under /admin/ (README.md lists every address).
class ZuboServer {
 public:
  // Opens the store, reads the creatives and seeds the catalogue, makes the development
  // certificate when needed and switches on the faults of the settings. Throws
  // std::runtime_error on any failure. Requests are logged to `log`, one line each.
  ZuboServer(ServerSettings settings, std::ostream& log);
  ~ZuboServer();
  ZuboServer(const ZuboServer&) = delete;
  ZuboServer& operator=(const ZuboServer&) = delete;

  // Binds (port 0 picks a free one) and serves on a thread of its own until Stop; returns
  // the port. Also serves the extra plain-HTTP port when one is set. Throws when a port
  // cannot be bound.
  int Start();
  // Stops serving and waits for the serving thread; slow answers under way are cut short.
  void Stop();

  [[nodiscard]] int port() const { return port_; }
  // The extra plain-HTTP port beside HTTPS (--plain-port), or 0.
  [[nodiscard]] int plainPort() const { return plainPort_; }
  // The address the ad list's creative URLs start with.
  [[nodiscard]] std::string publicUrl() const;
  [[nodiscard]] const std::filesystem::path& certFile() const { return certFile_; }
  [[nodiscard]] AdStore& store() { return *store_; }
  [[nodiscard]] FaultSwitches& faults() { return faults_; }

 private:
  void Configure(httplib::Server& server);
  void Routes(httplib::Server& server);
  // Binds `server` to `port` (0: a free one) and serves it on `thread`; returns the port.
  int Listen(httplib::Server& server, int port, std::thread& thread);
  void Command(const httplib::Request& req, httplib::Response& res);
  std::string AdGetBody(const DeviceRecord& device);
  void Geolocation(const httplib::Request& req, httplib::Response& res);
  void Creative(const httplib::Request& req, httplib::Response& res);
  void Admin(const httplib::Request& req, httplib::Response& res);
  void LogLine(const httplib::Request& req, const httplib::Response& res);

  ServerSettings settings_;
  std::ostream& log_;
  std::mutex logMutex_;
  std::unique_ptr<AdStore> store_;
  CreativeFolder creatives_;
  std::vector<std::string> creativeNames_;
  FaultSwitches faults_;
  std::filesystem::path certFile_;

  std::mutex settingsMutex_;  // guards the geolocation and ad-list settings below
  std::string countryCode_;
  std::string region_;
  int adLimit_ = -1;
  int adCount_ = 10;

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::unique_ptr<httplib::Server> plain_;  // the same addresses over plain HTTP, beside HTTPS
  std::thread plainThread_;
  int plainPort_ = 0;
  std::atomic<bool> stopping_{false};
  int port_ = 0;
};

}  // namespace kiblo::zubo
