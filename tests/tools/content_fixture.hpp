#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

// The smallest content folder that the checker accepts: the six default themes with one
// item and one egg each, the played sounds, the mascot's sheets. Tests break one thing.
class ContentFixture {
 public:
  explicit ContentFixture(const std::string& name);
  ~ContentFixture();
  ContentFixture(const ContentFixture&) = delete;
  ContentFixture& operator=(const ContentFixture&) = delete;

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }
  [[nodiscard]] nlohmann::json read(const std::string& asset_path) const;
  void write(const std::string& asset_path, const nlohmann::json& record) const;
  void write_text(const std::string& path, const std::string& text) const;
  void remove(const std::string& path) const;
  // An item record with its picture and its spoken name (a sound named after it).
  void add_item(const std::string& asset_path) const;

 private:
  std::filesystem::path root_;
};
