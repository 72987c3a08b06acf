/*
 * Loads the .json records under a folder into a sorted map and answers lookups by path, type and
 * folder. The constructor does all the reading and appends a finding for a file it has to leave
 * out. Afterwards the map is only read, so the pointers that lookups return stay valid as long as
 * the index does.
 */
#include "record_index.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kiblo::content {

namespace fs = std::filesystem;

namespace {

int line_of_byte(const std::string& text, std::size_t byte) {
  // nlohmann reports the 1-based byte at which parsing stopped.
  const auto end = std::min(text.size(), byte > 0 ? byte - 1 : 0);
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

}  // namespace

RecordIndex::RecordIndex(const fs::path& root, std::vector<Finding>& findings) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting makes the order of findings repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    const std::string rel = fs::relative(path, root).generic_string();
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    nlohmann::json body;
    try {
      body = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      findings.push_back({rel, line_of_byte(text, e.byte), std::string("record does not parse: ") + e.what()});
      continue;
    }
    // Later code reads body["type"] without checking, so only records that pass this test may
    // enter the map.
    if (!body.is_object() || !body.contains("type") || !body["type"].is_string()) {
      findings.push_back({rel, 1, "record is not a JSON object with a string \"type\" member"});
      continue;
    }
    std::string key = rel.substr(0, rel.size() - std::string(".json").size());
    records_.emplace(std::move(key), Record{rel, std::move(body)});
  }
}

const RecordIndex::Record* RecordIndex::find(const std::string& asset_path) const {
  const auto it = records_.find(asset_path);
  return it == records_.end() ? nullptr : &it->second;
}

std::vector<const RecordIndex::Record*> RecordIndex::of_type_under(const std::string& type,
                                                                   const std::string& folder) const {
  std::vector<const Record*> out;
  // Keys with the same prefix lie together in the sorted map, so the walk ends at the first key
  // without it. An empty folder matches all records.
  for (auto it = records_.lower_bound(folder); it != records_.end() && it->first.starts_with(folder); ++it) {
    if (it->second.body["type"] == type) out.push_back(&it->second);
  }
  return out;
}

std::vector<const RecordIndex::Record*> RecordIndex::of_type(const std::string& type) const {
  return of_type_under(type, "");
}

std::string RecordIndex::asset_name(const std::string& asset_path) {
  // An extension stays in the name, so callers with a file path cut it off first.
  const auto slash = asset_path.rfind('/');
  return slash == std::string::npos ? asset_path : asset_path.substr(slash + 1);
}

}  // namespace kiblo::content
