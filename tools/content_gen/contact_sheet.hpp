#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kiblo::gen {

// One review picture of the whole content: a labelled row of thumbnails per group.
class ContactSheet {
 public:
  explicit ContactSheet(std::filesystem::path root) : root_(std::move(root)) {}

  // `pictures` are content-relative PNG paths.
  void add_row(std::string label, std::vector<std::string> pictures);
  void write(const std::filesystem::path& path) const;

 private:
  struct Row {
    std::string label;
    std::vector<std::string> pictures;
  };
  std::filesystem::path root_;
  std::vector<Row> rows_;
};

}  // namespace kiblo::gen
