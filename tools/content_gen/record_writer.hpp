#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace kiblo::gen {

// Writes records as indented JSON with "type" first and members in the order given.
class RecordWriter {
 public:
  explicit RecordWriter(std::filesystem::path root) : root_(std::move(root)) {}

  // `asset_path` is the record's path without ".json".
  void write(const std::string& asset_path, const nlohmann::ordered_json& record) const;

 private:
  std::filesystem::path root_;
};

}  // namespace kiblo::gen
