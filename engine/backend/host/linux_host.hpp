#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/host.hpp"

namespace engine {

class Log;

// The host services of a Linux desktop: XDG folders, reachability from the network
// interfaces, xdg-open for addresses, desktop entries for other apps, and a device
// identifier that never reveals the machine's own.
class LinuxHost : public Host {
 public:
  struct Options {
    std::filesystem::path dataDir;     // empty: DefaultDataDir()
    std::filesystem::path contentDir;  // the application data folder
    std::string appIdentifier = "com.kiblo.surpriseeggs";
    std::filesystem::path machineIdFile = "/etc/machine-id";
    std::filesystem::path osReleaseFile = "/etc/os-release";
    // Where applications/<package>.desktop is looked for; empty: the XDG data folders.
    std::vector<std::filesystem::path> dataDirs;
    // Seconds from a steady source, and the interface check; tests replace them.
    std::function<double()> now;
    std::function<bool()> networkProbe;
    // False when the caller has made the data folder (and said what failing to means).
    bool makeDataDir = true;
  };

  explicit LinuxHost(Options options);

  // $XDG_DATA_HOME/kiblo-eggs when that is an absolute path, else ~/.local/share/kiblo-eggs.
  static std::filesystem::path DefaultDataDir();
  // $XDG_DATA_HOME (or ~/.local/share) first, then $XDG_DATA_DIRS (or /usr/local/share and
  // /usr/share).
  static std::vector<std::filesystem::path> XdgDataDirs();

  // Lines before this go to stderr.
  void SetLog(Log* log) { log_ = log; }
  // The window backend tells the host the window's size in pixels.
  void SetScreenSize(int width, int height);

  std::filesystem::path persistentDataPath() const override { return data_dir_; }
  std::filesystem::path applicationDataPath() const override { return options_.contentDir; }
  PlatformKind platform() const override { return PlatformKind::Linux; }
  // Through a local-area network while an interface other than loopback is up with an
  // address; read again at most once a second.
  Reachability reachability() override;
  // Starts `xdg-open` with the address as its one argument; false when it cannot be started.
  bool OpenAddress(const std::string& address) override;
  // Starts the program of applications/<package>.desktop from the first data folder that
  // has one; false when none has it, it is hidden, or it cannot be started.
  bool LaunchApp(const std::string& package) override;
  // A desktop has no run-time permissions: everything, the camera included, is granted.
  bool HasPermission(const std::string& permission) override;
  void RequestPermission(const std::string& permission) override;
  DeviceInfo deviceInfo() override;
  int screenWidth() const override { return screen_width_; }
  int screenHeight() const override { return screen_height_; }

 private:
  void Report(bool error, const std::string& line);
  std::string DeviceSecret();

  Options options_;
  std::filesystem::path data_dir_;
  Log* log_ = nullptr;
  int screen_width_ = 1280, screen_height_ = 720;
  std::optional<DeviceInfo> device_;
  bool probed_ = false;
  double probed_at_ = 0;
  Reachability reachability_ = Reachability::NotReachable;
};

}  // namespace engine
