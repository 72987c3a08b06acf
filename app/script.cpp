/*
 * Turns a text of timed actions, one `at SECONDS ACTION ...` to a line, into a Script. Load reads
 * the file and hands its text to Parse, which takes each line apart word by word from a shrinking
 * view. The first bad line ends the parse with a reason and no partial script. Times may repeat
 * but not go down, so the actions come out in time order.
 */
#include "app/script.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kiblo {

namespace {
// Carriage returns count as blanks because lines are split at '\n' only.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A '#' inside a word is kept: `screenshot a#1.png` stays whole, while `tap 1 2 # start` loses its
// end.
std::string_view StripComment(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
  return s;
}

// The next blank-separated word of `s`, which then holds the rest.
std::string_view Word(std::string_view& s) {
  // With no words left the result is empty, which Number refuses and Parse reports as missing.
  s = Trim(s);
  size_t end = s.find_first_of(" \t");
  std::string_view w = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view{} : Trim(s.substr(end));
  return w;
}

bool Number(std::string_view w, double& out) {
  if (w.empty()) return false;
  // Copied because strtod needs a terminated string. The whole word must be used up, so 1.5s
  // fails, and isfinite refuses inf, nan and an overflowing 1e999.
  std::string s(w);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// All the words of `rest` as numbers, exactly `count` of them.
bool Numbers(std::string_view rest, int count, double* out) {
  // `rest` is a copy, so the caller's view stays where it was even on failure; tap relies on that
  // to reread the words as a path.
  for (int i = 0; i < count; ++i)
    if (!Number(Word(rest), out[i])) return false;
  return Trim(rest).empty();
}
}  // namespace

std::optional<Script> Script::Parse(std::string_view text, std::string* error) {
  Script script;
  int line_no = 0;
  double last = 0;
  auto fail = [&](const std::string& why) -> std::optional<Script> {
    if (error) *error = "line " + std::to_string(line_no) + ": " + why;
    return std::nullopt;
  };
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++line_no;
    std::string_view rest = Trim(StripComment(raw));
    if (rest.empty()) continue;
    if (Word(rest) != "at") return fail("expected 'at SECONDS ACTION ...'");
    ScriptAction a;
    a.line = line_no;
    std::string_view when = Word(rest);
    if (!Number(when, a.at) || a.at < 0) return fail("bad time '" + std::string(when) + "'");
    if (a.at < last) return fail("time " + std::string(when) + " comes before the line above's");
    last = a.at;
    std::string verb(Word(rest));
    double n[5];
    if (verb == "tap") {
      if (rest.empty()) return fail("tap needs X Y or an object path");
      // `tap 120 80` is a point. Anything else is an object path, blanks included, so `tap 120`
      // looks for an object named 120.
      if (Numbers(rest, 2, n)) {
        a.verb = ScriptVerb::Tap;
        a.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
      } else {
        a.verb = ScriptVerb::TapPath;
        a.text = std::string(rest);
      }
    } else if (verb == "press" || verb == "release") {
      if (!Numbers(rest, 2, n)) return fail(verb + " needs X Y");
      a.verb = verb == "press" ? ScriptVerb::Press : ScriptVerb::Release;
      a.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
    } else if (verb == "drag") {
      // n[4] is read only once all five numbers are filled in; a drag of 0 seconds is accepted.
      if (!Numbers(rest, 5, n) || n[4] < 0) return fail("drag needs X1 Y1 X2 Y2 SECONDS");
      a.verb = ScriptVerb::Drag;
      a.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
      a.to = {static_cast<float>(n[2]), static_cast<float>(n[3])};
      a.seconds = n[4];
    } else if (verb == "screenshot") {
      if (rest.empty()) return fail("screenshot needs a file");
      a.verb = ScriptVerb::Screenshot;
      a.text = std::string(rest);
    } else if (verb == "quit") {
      if (!rest.empty()) return fail("quit takes nothing after it");
      a.verb = ScriptVerb::Quit;
    } else {
      return fail(verb.empty() ? "missing action" : "unknown action '" + verb + "'");
    }
    script.actions.push_back(std::move(a));
  }
  return script;
}

std::optional<Script> Script::Load(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  // On Linux a folder can open as a stream and read as nothing, which would pass for a valid
  // script without actions.
  if (std::filesystem::is_directory(file, ec)) {
    if (error) *error = file.string() + " is a folder, not a script file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string why;
  auto script = Parse(ss.str(), &why);
  if (!script && error) *error = file.string() + ", " + why;
  return script;
}

}  // namespace kiblo
