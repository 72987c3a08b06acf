/*
 * Turns a settings text, given directly or read from a file, into a TestAdBehaviour. FromArgument
 * picks the source, Parse cuts the text into items and drops comments, and Apply checks each pair
 * and stores it. The first bad item ends the parse with nullopt, so a caller never receives
 * half-applied settings.
 */
#include "platform/ads/test_ad_behaviour.hpp"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform::ads {

namespace {
// Dropping '\r' lets files with Windows line ends parse, as they are read in binary mode. The
// result points into the caller's text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Accepts a whole number from 0 to `max` with nothing around it: "12ms", "+5", "-1" and numbers
// too large for int are refused, and `out` then keeps its value.
bool ReadCount(std::string_view text, int max, int& out) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max) return false;
  out = value;
  return true;
}

bool Apply(TestAdBehaviour& b, std::string_view key, std::string_view value) {
  if (key == "delay") {
    int ms = 0;
    if (!ReadCount(value, 600000, ms)) return false;
    b.loadDelay = std::chrono::milliseconds(ms);
  } else if (key == "fill") {
    if (value == "yes")
      b.fill = TestAdBehaviour::Fill::Yes;
    else if (value == "no")
      b.fill = TestAdBehaviour::Fill::No;
    else if (value == "empty")
      b.fill = TestAdBehaviour::Fill::Empty;
    else
      return false;
  } else if (key == "fail") {
    if (!ReadCount(value, 1000000, b.failNextLoads)) return false;
  } else if (key == "show") {
    if (value != "ok" && value != "fail") return false;
    b.failToShow = value == "fail";
  } else if (key == "answer") {
    if (value != "yes" && value != "never") return false;
    b.neverAnswer = value == "never";
  } else {
    return false;
  }
  return true;
}
}  // namespace

std::optional<TestAdBehaviour> TestAdBehaviour::Parse(std::string_view settings, std::string* error) {
  TestAdBehaviour b;
  size_t at = 0;
  while (at <= settings.size()) {
    size_t end = settings.find_first_of(",\n", at);
    if (end == std::string_view::npos) end = settings.size();
    std::string_view item = settings.substr(at, end - at);
    // For "delay=50 # a, b" and then a new line, the item first ends at the comma, index 12; the
    // comment moves `end` to the line break at 15, so the next item starts at 16.
    if (size_t hash = item.find('#'); hash != std::string_view::npos) {
      item = item.substr(0, hash);
      // A comment runs to the end of its line, over any commas in it.
      size_t line_end = settings.find('\n', at + hash);
      end = line_end == std::string_view::npos ? settings.size() : line_end;
    }
    item = Trim(item);
    if (!item.empty()) {
      const size_t eq = item.find('=');
      const std::string_view key = Trim(item.substr(0, eq));
      const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Trim(item.substr(eq + 1));
      if (eq == std::string_view::npos || !Apply(b, key, value)) {
        if (error) *error = "test ads: cannot read the setting '" + std::string(item) + "'";
        return std::nullopt;
      }
    }
    at = end + 1;
  }
  return b;
}

std::optional<TestAdBehaviour> TestAdBehaviour::FromArgument(const std::string& settings, std::string* error) {
  std::error_code ec;
  // Text with an '=' is never tried as a path, and text that names no regular file goes to Parse
  // as settings. Passing `ec` keeps a failed lookup from throwing.
  if (settings.find('=') == std::string::npos && std::filesystem::is_regular_file(settings, ec)) {
    std::ifstream in(settings, std::ios::binary);
    if (!in) {
      if (error) *error = "test ads: cannot read " + settings;
      return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
  }
  return Parse(settings, error);
}

}  // namespace platform::ads
