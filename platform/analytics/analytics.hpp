#pragma once
#include <filesystem>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/analytics/dependency_status.hpp"
#include "platform/analytics/logged_event.hpp"
#include "platform/analytics/parameter.hpp"

namespace engine {
class Log;
}

namespace platform::analytics {

// A local stand-in for the analytics service, which has no desktop SDK. It keeps what the
// game reports where a developer can read it: every event is one JSON line
//   {"time": <Unix seconds>, "name": "<event>", "parameters": {"<name>": <value>, ...}}
// appended to <data folder>/analytics/events.jsonl, the record of them all. The last
// MaxKeptEvents are also kept in memory, for tests: a game that plays for hours must not grow
// with every event it reports. It rejects nothing; a name the real service would refuse (over 40 characters, not starting
// with a letter, or holding anything but letters, digits and '_') is recorded all the same,
// with a warning line. While collection is off, events and user properties are dropped.
// Calls come from the main thread; only the dependency check's answer comes from a worker.
class Analytics {
 public:
  // The service's predefined level-start event name.
  static constexpr const char* EventLevelStart = "level_start";
  static constexpr size_t MaxNameLength = 40;
  static constexpr size_t MaxKeptEvents = 1000;

  // `dataFolder` is the app's persistent data folder; `log` must outlive this object.
  Analytics(std::filesystem::path dataFolder, engine::Log& log);
  ~Analytics();  // waits for a dependency check under way
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Checks on a worker thread whether the data folder can be written, and calls `onDone`
  // there with Available or UnavailablePermission.
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone);

  // On by default, as in the real service.
  void SetAnalyticsCollectionEnabled(bool enabled);
  bool analyticsCollectionEnabled() const;

  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
  void SetUserProperty(const std::string& name, const std::string& value);

  // The last MaxKeptEvents recorded, oldest first (the file holds them all).
  std::vector<LoggedEvent> events() const;
  std::map<std::string, std::string> userProperties() const;
  void ClearEvents();

  std::filesystem::path eventsFile() const { return folder_ / "events.jsonl"; }

  // Empty when the service would take the name, otherwise why it would not.
  static std::string NameProblem(std::string_view name);

 private:
  void WarnIfRejected(const char* what, const std::string& name);
  void Append(const LoggedEvent& event);

  std::filesystem::path folder_;  // <data folder>/analytics
  engine::Log& log_;
  mutable std::mutex mutex_;
  bool collection_ = true;
  std::deque<LoggedEvent> events_;  // at most MaxKeptEvents
  std::map<std::string, std::string> user_properties_;
  bool write_failed_ = false;  // the write failure is reported once
  std::thread check_;
};

}  // namespace platform::analytics
