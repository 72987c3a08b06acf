/*
 * Records what the game reports as analytics in two places: a JSON line appended to a file, and a
 * bounded list in memory. LogEvent drops the call while collection is off, warns about names,
 * writes the line through Append and then stores the event. One mutex guards the switch, the
 * events, the user properties and the write-failure flag; it is not recursive, so no method calls
 * another locking one while holding it. The folder check runs apart, on its own thread.
 */
#include "platform/analytics/analytics.hpp"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log/log.hpp"

namespace platform::analytics {

namespace {
// Plain ASCII ranges rather than isalpha, whose answer depends on the locale and which must not be
// given a negative char.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

nlohmann::json ToJson(const Parameter::Value& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}
}  // namespace

Analytics::Analytics(std::filesystem::path dataFolder, engine::Log& log)
    : folder_(std::move(dataFolder) / "analytics"), log_(log) {}

Analytics::~Analytics() {
  if (check_.joinable()) check_.join();
}

void Analytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
  if (check_.joinable()) check_.join();
  // The thread gets its own copy of the folder path and never touches this object. onDone runs on
  // that thread, so it must not start another check: the join above would then be the thread
  // joining itself.
  check_ = std::thread([folder = folder_, onDone = std::move(onDone)] {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto probe = folder / ".write-check";
    bool writable = false;
    {
      std::ofstream out(probe, std::ios::trunc);
      // Flushing is part of the test, since a write error may show only once the buffered bytes go
      // out.
      writable = out && (out << "ok") && out.flush();
    }
    std::filesystem::remove(probe, ec);
    if (onDone) onDone(writable ? DependencyStatus::Available : DependencyStatus::UnavailablePermission);
  });
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  collection_ = enabled;
}

bool Analytics::analyticsCollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return collection_;
}

void Analytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  if (!analyticsCollectionEnabled()) return;
  WarnIfRejected("event", name);
  for (auto& p : parameters) WarnIfRejected("parameter", p.name);
  LoggedEvent event{NowSeconds(), name, parameters};
  // Append comes before the lock because it takes mutex_ itself when the write fails; holding it
  // here would deadlock.
  Append(event);
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
  // After the 1001st event the size is 1001, so the oldest goes and 1000 remain.
  if (events_.size() > MaxKeptEvents) events_.pop_front();
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
  if (!analyticsCollectionEnabled()) return;
  WarnIfRejected("user property", name);
  std::lock_guard lock(mutex_);
  user_properties_[name] = value;
}

std::vector<LoggedEvent> Analytics::events() const {
  std::lock_guard lock(mutex_);
  return {events_.begin(), events_.end()};
}

std::map<std::string, std::string> Analytics::userProperties() const {
  std::lock_guard lock(mutex_);
  return user_properties_;
}

void Analytics::ClearEvents() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

std::string Analytics::NameProblem(std::string_view name) {
  if (name.empty()) return "empty";
  if (name.size() > MaxNameLength) return "longer than " + std::to_string(MaxNameLength) + " characters";
  if (!IsLetter(name.front())) return "does not start with a letter";
  for (char c : name)
    if (!IsLetter(c) && !IsDigit(c) && c != '_') return "holds characters other than letters, digits and '_'";
  return {};
}

void Analytics::WarnIfRejected(const char* what, const std::string& name) {
  std::string problem = NameProblem(name);
  if (problem.empty()) return;
  log_.Warning(std::string("Analytics: the service would reject the ") + what + " name \"" + name + "\" (" + problem +
               "); recorded anyway");
}

void Analytics::Append(const LoggedEvent& event) {
  nlohmann::json line;
  line["time"] = event.time;
  line["name"] = event.name;
  line["parameters"] = nlohmann::json::object();
  for (auto& p : event.parameters) line["parameters"][p.name] = ToJson(p.value);

  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::ofstream out(eventsFile(), std::ios::app);
  // Names come from the game and may hold anything; replace bad UTF-8 rather than throw.
  if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (out) {
    out.flush();
    if (out) return;
  }
  // A failed open and a failed write both end here; the flag lets just the first of them warn, and
  // later events still try the file again.
  std::lock_guard lock(mutex_);
  if (!write_failed_)
    log_.Warning("Analytics: cannot write " + eventsFile().string() + "; only the last " +
                 std::to_string(MaxKeptEvents) + " events are kept, in memory");
  write_failed_ = true;
}

}  // namespace platform::analytics
