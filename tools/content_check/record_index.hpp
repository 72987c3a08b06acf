#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "finding.hpp"

namespace kiblo::content {

// Every record (*.json) of a content folder, keyed by its asset path (relative, without
// extension), as the resource store sees them. Records that do not parse, or are not an
// object with a "type", are reported instead of indexed.
class RecordIndex {
 public:
  struct Record {
    std::string file;  // relative path with extension, for messages
    nlohmann::json body;
  };

  RecordIndex(const std::filesystem::path& root, std::vector<Finding>& findings);

  [[nodiscard]] const Record* find(const std::string& asset_path) const;
  [[nodiscard]] const std::map<std::string, Record>& all() const { return records_; }
  // Records of `type` in the folder `folder` (with trailing '/') and its subfolders.
  [[nodiscard]] std::vector<const Record*> of_type_under(const std::string& type,
                                                         const std::string& folder) const;
  [[nodiscard]] std::vector<const Record*> of_type(const std::string& type) const;

  [[nodiscard]] static std::string asset_name(const std::string& asset_path);

 private:
  std::map<std::string, Record> records_;
};

}  // namespace kiblo::content
