#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// A destination of log lines. Write may be called from any thread; the log serialises calls.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

// The engine's log: information, warning and error lines fanned out to its sinks.
// Lines keep the `<color=...>` markup the game writes; each sink decides how to show it.
class Log {
 public:
  void AddSink(std::shared_ptr<LogSink> sink);
  void RemoveSink(const std::shared_ptr<LogSink>& sink);

  void Write(LogLevel level, std::string_view line);
  void Info(std::string_view line) { Write(LogLevel::Info, line); }
  void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  void Error(std::string_view line) { Write(LogLevel::Error, line); }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<LogSink>> sinks_;
};

// Removes `<color=...>` / `</color>` (and `<b>`, `<i>`) markup.
std::string StripMarkup(std::string_view line);
// Replaces colour markup by ANSI terminal colours.
std::string MarkupToAnsi(std::string_view line);

}  // namespace engine
