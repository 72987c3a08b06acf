#pragma once

#include <filesystem>
#include <vector>

#include "finding.hpp"

namespace kiblo::content {

// Finds the authoring errors that the game does not check while it runs: a content
// folder that breaks them plays wrong or crashes, so they are caught before shipping.
class ContentChecker {
 public:
  explicit ContentChecker(std::filesystem::path root) : root_(std::move(root)) {}

  [[nodiscard]] std::vector<Finding> run() const;

 private:
  std::filesystem::path root_;
};

}  // namespace kiblo::content
