#pragma once
#include <filesystem>
#include <string>

namespace engine {

enum class PlatformKind { Linux, Android, IOS, Editor };
enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

struct DeviceInfo {
  std::string uniqueIdentifier;
  std::string deviceKind;       // "Desktop", "Handheld", ...
  std::string operatingSystem;  // "Linux 6.1 Debian GNU/Linux 12 64bit"
  std::string model;
};

// The host platform as the game sees it. The desktop build has a real implementation in
// the backends; tests use FakeHost.
class Host {
 public:
  virtual ~Host() = default;

  // Where the app keeps its own files (preferences, logs, downloads), and its shipped data.
  virtual std::filesystem::path persistentDataPath() const = 0;
  virtual std::filesystem::path applicationDataPath() const = 0;

  virtual PlatformKind platform() const = 0;
  bool isEditor() const { return platform() == PlatformKind::Editor; }

  virtual Reachability reachability() = 0;
  // Opens an address in the platform's browser or store; false when nothing could open it.
  virtual bool OpenAddress(const std::string& address) = 0;
  // Starts another installed app by package identifier; false when it is not installed.
  virtual bool LaunchApp(const std::string& package) = 0;

  virtual bool HasPermission(const std::string& permission) = 0;
  virtual void RequestPermission(const std::string& permission) = 0;

  virtual DeviceInfo deviceInfo() = 0;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;

  virtual void SetMultiTouch(bool enabled) { multi_touch_ = enabled; }
  bool multiTouch() const { return multi_touch_; }
  virtual void SetScreenSleep(bool allowed) { screen_sleep_ = allowed; }
  bool screenSleep() const { return screen_sleep_; }

 private:
  bool multi_touch_ = true;
  bool screen_sleep_ = true;
};

}  // namespace engine
