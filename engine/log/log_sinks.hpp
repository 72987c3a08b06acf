#pragma once
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.hpp"

namespace engine {

// stderr; colour markup becomes terminal colours on a terminal and is stripped elsewhere.
class ConsoleLogSink final : public LogSink {
 public:
  ConsoleLogSink();
  void Write(LogLevel level, std::string_view line) override;

 private:
  bool terminal_;
};

// Appends plain lines (markup stripped) with a timestamp and level to a file.
class FileLogSink final : public LogSink {
 public:
  explicit FileLogSink(const std::filesystem::path& path);
  ~FileLogSink() override;
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;
  void Write(LogLevel level, std::string_view line) override;
  bool ok() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
};

// Keeps every line exactly as written, for tests.
class CaptureLogSink final : public LogSink {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  void Write(LogLevel level, std::string_view line) override;
  std::vector<Line> lines() const;
  // Lines of a level whose text contains `part`.
  size_t Count(std::string_view part, LogLevel level) const;
  size_t Count(std::string_view part) const;
  bool Contains(std::string_view part) const { return Count(part) > 0; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace engine
