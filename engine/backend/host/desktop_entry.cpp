/*
 * Turns the text of a desktop entry into an argument list that can be started without a shell.
 * Parse keeps three values of the [Desktop Entry] group and undoes the general string escapes;
 * Arguments later splits the Exec value under its own quoting rules. The two passes have to run in
 * that order, because Exec text is escaped once for each.
 */
#include "engine/backend/host/desktop_entry.hpp"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

// The result points into the text passed in and is valid only as long as that text. Dropping a
// trailing '\r' lets files with CRLF line ends parse alike.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The string-value escapes of the format (\s \n \t \r \\); others are kept for the Exec
// quoting rules that follow.
std::string UnescapeValue(std::string_view v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) {
      char c = v[i + 1];
      if (c == 's') { out += ' '; ++i; continue; }
      if (c == 'n') { out += '\n'; ++i; continue; }
      if (c == 't') { out += '\t'; ++i; continue; }
      if (c == 'r') { out += '\r'; ++i; continue; }
      // In the file "\\$HOME" becomes "\$HOME" here, and Arguments then makes it $HOME.
      if (c == '\\') { out += '\\'; ++i; continue; }
    }
    out += v[i];
  }
  return out;
}

}  // namespace

std::optional<DesktopEntry> DesktopEntry::Parse(std::string_view text) {
  DesktopEntry entry;
  bool in_group = false, found = false;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = TrimView(text.substr(0, nl));
    // A last line without a newline leaves nothing over, which ends the loop.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // A later group such as [Desktop Action New] switches this off again, so its Exec does not
      // replace the main one.
      in_group = line == "[Desktop Entry]";
      found = found || in_group;
      continue;
    }
    if (!in_group) continue;
    // Only the first '=' separates: "Exec=env A=1 prog" keeps "env A=1 prog" as its value.
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = TrimView(line.substr(0, eq)), value = TrimView(line.substr(eq + 1));
    // Localised keys ("Name[fr]") are not wanted here and never match below.
    if (key == "Type") entry.type_ = UnescapeValue(value);
    else if (key == "Exec") entry.exec_ = UnescapeValue(value);
    else if (key == "Hidden") entry.hidden_ = value == "true";
  }
  if (!found) return std::nullopt;
  return entry;
}

std::optional<DesktopEntry> DesktopEntry::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

std::vector<std::string> DesktopEntry::Arguments() const {
  std::vector<std::string> args;
  std::string current;
  // in_word tells an empty argument from none: prog "" gives two arguments, while prog %U gives
  // one.
  bool in_word = false, quoted = false, had_field_code = false;
  auto end_word = [&] {
    // A word that was only a field code expands to no argument at all.
    if (in_word && !(current.empty() && had_field_code)) args.push_back(current);
    current.clear();
    in_word = had_field_code = false;
  };
  const std::string& e = exec_;
  for (size_t i = 0; i < e.size(); ++i) {
    char c = e[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < e.size() && std::string_view("\"`$\\").find(e[i + 1]) != std::string_view::npos) {
        // Within quotes a backslash escapes only the four characters tested above; before others
        // it stays as text.
        current += e[++i];
      } else if (c == '%' && i + 1 < e.size() && e[i + 1] == '%') {
        current += '%';
        ++i;
      } else {
        current += c;
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n') {
      end_word();
    } else if (c == '"') {
      quoted = in_word = true;
    } else if (c == '%' && i + 1 < e.size()) {
      in_word = true;
      if (e[i + 1] == '%') current += '%';
      else had_field_code = true;  // %f %F %u %U %i %c %k and the deprecated ones: nothing to pass
      // Skips the letter after the percent sign, so --name=%c becomes "--name=".
      ++i;
    } else {
      in_word = true;
      current += c;
    }
  }
  // With the closing quote missing the word boundaries are unknown, so no part of the line is
  // returned.
  if (quoted) return {};
  end_word();
  return args;
}

}  // namespace engine
