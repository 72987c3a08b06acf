/*
 * Three destinations for log lines: standard error, an appended file and a list in memory. The
 * first two convert the markup before printing, while the third stores the text untouched and lets
 * callers search it.
 */
#include "engine/log/log_sinks.hpp"

#include <unistd.h>

#include <chrono>
#include <ctime>

namespace engine {

ConsoleLogSink::ConsoleLogSink() : terminal_(isatty(STDERR_FILENO) == 1) {}

void ConsoleLogSink::Write(LogLevel level, std::string_view line) {
  std::string text = terminal_ ? MarkupToAnsi(line) : StripMarkup(line);
  const char* prefix = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "";
  // The final reset keeps a colour left open in one line from running into whatever the terminal
  // prints next.
  std::fprintf(stderr, "%s%s%s\n", prefix, text.c_str(), terminal_ ? "\x1b[0m" : "");
}

FileLogSink::FileLogSink(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload keeps a failure here from throwing. If the directory is still missing,
  // fopen returns null, ok() is false and Write drops its lines.
  std::filesystem::create_directories(path.parent_path(), ec);
  file_ = std::fopen(path.c_str(), "a");
}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::Write(LogLevel level, std::string_view line) {
  if (!file_) return;
  auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  // UTC, to match the Z that ends the stamp.
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  std::string text = StripMarkup(line);
  std::fprintf(file_, "%s %s %s\n", stamp, LogLevelName(level), text.c_str());
  // Flushed after every line, so what was logged before a crash has already left the process's
  // buffer.
  std::fflush(file_);
}

void CaptureLogSink::Write(LogLevel level, std::string_view line) {
  // The log's own lock covers only Write, while lines, Count and Clear are called directly, hence
  // a separate mutex here.
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(line)});
}

std::vector<CaptureLogSink::Line> CaptureLogSink::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

size_t CaptureLogSink::Count(std::string_view part, LogLevel level) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (auto& l : lines_)
    if (l.level == level && l.text.find(part) != std::string::npos) ++n;
  return n;
}

size_t CaptureLogSink::Count(std::string_view part) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (auto& l : lines_)
    if (l.text.find(part) != std::string::npos) ++n;
  return n;
}

void CaptureLogSink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
