/*
 * Stands in for a real platform without touching one: queries answer from plain members, and
 * actions append their argument to a list. A test sets the answers first, runs the code, then
 * reads opened, launched and requested in call order. The multi-touch and screen-sleep settings
 * come from Host unchanged.
 */
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/host/host.hpp"

namespace engine {

// A host whose every answer a test can set, and which records what was asked of it.
class FakeHost : public Host {
 public:
  explicit FakeHost(std::filesystem::path data, std::filesystem::path app_data = {})
      : data_(std::move(data)), app_data_(std::move(app_data)) {}

  std::filesystem::path persistentDataPath() const override { return data_; }
  std::filesystem::path applicationDataPath() const override { return app_data_; }
  PlatformKind platform() const override { return platform_; }
  Reachability reachability() override { return reachability_; }
  bool OpenAddress(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
  bool LaunchApp(const std::string& package) override {
    // Recorded before the check, so a launch that fails because the package is not in installed
    // shows up here too.
    launched.push_back(package);
    return installed.count(package) > 0;
  }
  bool HasPermission(const std::string& p) override { return granted.count(p) > 0; }
  // The grant takes effect at once, so HasPermission is true on the next call; with
  // grant_on_request off the request is recorded and granted stays as it was.
  void RequestPermission(const std::string& p) override {
    requested.push_back(p);
    if (grant_on_request) granted.insert(p);
  }
  DeviceInfo deviceInfo() override { return device; }
  int screenWidth() const override { return width; }
  int screenHeight() const override { return height; }

  void SetPlatform(PlatformKind p) { platform_ = p; }
  void SetReachability(Reachability r) { reachability_ = r; }
  void SetDataPaths(std::filesystem::path data, std::filesystem::path app_data) {
    data_ = std::move(data);
    app_data_ = std::move(app_data);
  }

  std::vector<std::string> opened, launched, requested;
  std::set<std::string> installed, granted;
  bool grant_on_request = true;
  DeviceInfo device{"test-device-id", "Desktop", "Linux test", "test"};
  int width = 1920, height = 1080;

 private:
  std::filesystem::path data_, app_data_;
  PlatformKind platform_ = PlatformKind::Linux;
  Reachability reachability_ = Reachability::ViaLocalAreaNetwork;
};

}  // namespace engine
