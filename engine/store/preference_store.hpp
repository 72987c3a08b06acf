#pragma once
#include <filesystem>

namespace engine {

class Log;

// Placeholder until the preference store lands.
class PreferenceStore {
 public:
  PreferenceStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}
  void Save() {}

 private:
  std::filesystem::path file_;
  [[maybe_unused]] Log& log_;
};

}  // namespace engine
