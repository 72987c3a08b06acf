#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kiblo::content {

// Tells whether a referenced file exists and decodes. Pictures are decoded in full;
// sounds and videos are checked by their container's header, which is what a player
// opens first.
class AssetProbe {
 public:
  explicit AssetProbe(std::filesystem::path root) : root_(std::move(root)) {}

  // True when the string names a file rather than a record (it has a known extension).
  [[nodiscard]] static bool is_file_reference(const std::string& value);

  // Empty when the file is fine, otherwise what is wrong with it.
  [[nodiscard]] std::optional<std::string> problem(const std::string& reference) const;

 private:
  std::filesystem::path root_;
};

}  // namespace kiblo::content
