#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The parts of a freedesktop.org desktop entry (".desktop" file) needed to start the
// program it describes, without a shell.
class DesktopEntry {
 public:
  // Reads the [Desktop Entry] group; null when the text has none.
  static std::optional<DesktopEntry> Parse(std::string_view text);
  static std::optional<DesktopEntry> Load(const std::filesystem::path& file);

  const std::string& type() const { return type_; }
  const std::string& exec() const { return exec_; }
  bool hidden() const { return hidden_; }

  // The program and its arguments from Exec: quoting and escapes undone, field codes for
  // files, addresses and icons dropped (nothing is passed to it), "%%" made "%". Empty when
  // Exec is missing or malformed (an unterminated quote).
  std::vector<std::string> Arguments() const;

 private:
  std::string type_, exec_;
  bool hidden_ = false;
};

}  // namespace engine
