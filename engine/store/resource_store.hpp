#pragma once
#include <filesystem>

namespace engine {

class Log;
class TemplateRegistry;

// Placeholder until the resource store lands.
class ResourceStore {
 public:
  ResourceStore(std::filesystem::path root, Log& log, TemplateRegistry& templates)
      : root_(std::move(root)), log_(log), templates_(templates) {}

 private:
  std::filesystem::path root_;
  [[maybe_unused]] Log& log_;
  [[maybe_unused]] TemplateRegistry& templates_;
};

}  // namespace engine
