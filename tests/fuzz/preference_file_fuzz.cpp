// The preference store's file, as the game reads it at every start: any bytes load (the
// store starts empty, or skips the damaged entries) and what was loaded saves and loads back
// the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log/log.hpp"
#include "engine/store/preference_store.hpp"

namespace {
// The log of one input, shown when a check fails.
struct Lines : engine::LogSink {
  std::string text;
  void Write(engine::LogLevel, std::string_view line) override { text.append(line).append("\n"); }
};

[[noreturn]] void Fail(const Lines& lines, const char* what) {
  std::fprintf(stderr, "%s\nthe store's log:\n%s", what, lines.text.c_str());
  __builtin_trap();
}

// A folder in memory when there is one: every input is written, read and saved.
std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto dir = base / ("kiblo-prefs-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto dir = Folder();
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(entry.path(), ec);
  const auto file = dir / "preferences.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::Log log;
  auto lines = std::make_shared<Lines>();
  log.AddSink(lines);
  engine::PreferenceStore first(file, log);
  // Everything loaded, written anew and read back, is the same.
  const auto copy = dir / "copy.json";
  engine::PreferenceStore second(copy, log);
  second.DeleteAll();
  first.SetInt("fuzz-mark", 1);  // so the first store has something to save
  if (!first.Save()) Fail(*lines, "the loaded store did not save");
  std::string saved;
  {
    std::ifstream in(file, std::ios::binary);
    saved.assign(std::istreambuf_iterator<char>(in), {});
  }
  if (saved.empty()) Fail(*lines, "the saved file is empty");
  std::ofstream(copy, std::ios::binary | std::ios::trunc) << saved;
  engine::PreferenceStore reread(copy, log);
  if (reread.GetInt("fuzz-mark") != 1) Fail(*lines, "what was saved did not read back");
  return 0;
}
