/*
 * Fans log lines out to the registered sinks under one mutex, and offers two converters that sinks
 * can use to show the markup in a line. Both converters run on the same scanner, which splits a
 * line into plain text and known tags; one drops the tags and the other turns them into terminal
 * escape codes.
 */
#include "engine/log/log.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(mutex_);
  // Compares pointers, so a sink added twice is removed entirely and an unknown one changes
  // nothing.
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void Log::Write(LogLevel level, std::string_view line) {
  std::lock_guard lock(mutex_);
  // The lock is held during the sinks' writes, so a sink must not log to this same log from its
  // Write: the mutex is not recursive.
  for (auto& s : sinks_) s->Write(level, line);
}

namespace {

// Calls on_tag(tag_text) for every markup tag and on_text(text) for the text between them.
template <class OnText, class OnTag>
void ScanMarkup(std::string_view line, OnText on_text, OnTag on_tag) {
  size_t i = 0;
  while (i < line.size()) {
    size_t open = line.find('<', i);
    if (open == std::string_view::npos) {
      on_text(line.substr(i));
      return;
    }
    size_t close = line.find('>', open);
    // A '<' that is never closed yields an empty tag, which counts as unknown and stays in the
    // text.
    std::string_view tag = close == std::string_view::npos ? std::string_view{} : line.substr(open + 1, close - open - 1);
    bool known = tag.starts_with("color=") || tag == "/color" || tag == "b" || tag == "/b" || tag == "i" || tag == "/i";
    if (!known) {
      // Only the '<' is passed on as text and the scan resumes right after it, so a real tag
      // further on is still found: in "a < <b>x" the first candidate is " <b", which is rejected,
      // and then <b> is recognised.
      on_text(line.substr(i, open - i + 1));
      i = open + 1;
      continue;
    }
    on_text(line.substr(i, open - i));
    on_tag(tag);
    i = close + 1;
  }
}

const char* AnsiFor(std::string_view colour) {
  std::string c(colour);
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF.
  std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return std::tolower(ch); });
  if (c == "red") return "\x1b[31m";
  if (c == "green") return "\x1b[32m";
  if (c == "yellow") return "\x1b[33m";
  if (c == "blue") return "\x1b[34m";
  if (c == "cyan") return "\x1b[36m";
  if (c == "magenta") return "\x1b[35m";
  if (c == "orange") return "\x1b[38;5;208m";
  return "\x1b[37m";
}

}  // namespace

std::string StripMarkup(std::string_view line) {
  std::string out;
  ScanMarkup(line, [&](std::string_view t) { out += t; }, [](std::string_view) {});
  return out;
}

std::string MarkupToAnsi(std::string_view line) {
  std::string out;
  ScanMarkup(
      line, [&](std::string_view t) { out += t; },
      [&](std::string_view tag) {
        if (tag.starts_with("color=")) out += AnsiFor(tag.substr(6));
        else if (tag == "b") out += "\x1b[1m";
        else out += "\x1b[0m";
      });
  return out;
}

}  // namespace engine
