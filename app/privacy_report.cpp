/*
 * Builds the privacy report in memory from what the data folder holds. Read calls one builder per
 * section in a fixed order, and each returns its paragraphs, table rows and a line for an empty
 * table. The builders share no state: each looks up its own file or folder, so a missing or
 * damaged one becomes a sentence in its own section and the rest still follow. The part on sending
 * is added last.
 */
#include "app/privacy_report.hpp"

#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>

#include "app/privacy_report_sending.hpp"
#include "app/settings_file.hpp"
#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"

namespace kiblo {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The whole file; none when it cannot be read (`missing` tells whether it is simply not there).
std::optional<std::string> ReadFile(const fs::path& file, bool* missing) {
  std::error_code ec;
  *missing = !fs::exists(file, ec);
  // A folder or device under this name counts as present but unreadable, which the callers word
  // differently from a missing file.
  if (*missing || !fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return std::nullopt;
  return text;
}

// Takes seconds since 1970 and shows nothing finer than minutes, so 90.5 gives "1970-01-01 00:01
// UTC".
std::string Utc(double seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &tm);
  return text;
}

// What each file of the data folder is, for a parent; "" for one the game does not know.
std::string Purpose(const std::string& name) {
  // Keys are paths relative to the data folder with forward slashes, as FilesUnder gives them, so
  // files in subfolders match too.
  static const std::map<std::string, std::string> known = {
      {"preferences.json", "the progress (above)"},
      {"settings.json", "the settings a parent chose (below)"},
      {"window.json", "the window's last size and whether it was full screen"},
      {"kiblo-eggs.log", "the game's log, for finding faults; it never leaves the computer"},
      {"analytics/events.jsonl", "the analytics events (below)"},
      {"messaging/token", "the push token: a secret that lets a sender reach this installation (not shown)"},
      {"device-secret",
       "a random number the device id is made from on a computer without a machine id (a secret, not shown)"},
  };
  if (auto it = known.find(name); it != known.end()) return it->second;
  // rfind from position 0 matches only at the start, so a name such as
  // "old-preferences.json.corrupt-1" is not taken for one of these.
  if (name.rfind("preferences.json.corrupt-", 0) == 0) return "a damaged progress file, kept aside";
  // The log's exact name was found in the table above, so only names with something after it, such
  // as "kiblo-eggs.log.1", get here.
  if (name.rfind("kiblo-eggs.log", 0) == 0) return "an older part of the game's log";
  return "";
}

// A section's heading, its table's columns and the line shown when the table is empty.
PrivacyReport::Section NewSection(std::string id, std::string title, std::vector<std::string> columns,
                                  std::string empty) {
  PrivacyReport::Section s;
  s.id = std::move(id);
  s.title = std::move(title);
  s.columns = std::move(columns);
  s.empty = std::move(empty);
  return s;
}

// Flattens the store's sections into one table. A missing, unreadable or damaged file returns
// early with a paragraph saying which; only parts of the expected shape become rows, and the rest
// are counted.
PrivacyReport::Section Progress(const fs::path& data) {
  PrivacyReport::Section s = NewSection("progress", "Progress kept on this computer", {"Key", "Kind", "Value"},
                                            "Nothing is kept yet.");
  const fs::path file = data / "preferences.json";
  s.paragraphs.push_back("The game's progress store, " + file.string() +
                         ": the themes opened, the items collected, and a few counters. It stays on this computer.");
  bool missing = false;
  auto text = ReadFile(file, &missing);
  if (!text) {
    s.paragraphs.push_back(missing ? "There is no progress file yet."
                                   : "The progress file cannot be read, so nothing of it is shown.");
    // Without this the table would claim that nothing is kept, though a file is there.
    if (!missing) s.empty = "Nothing of it can be shown.";
    return s;
  }
  // With exceptions turned off, bad JSON gives a discarded value, which the next line tests.
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    s.paragraphs.push_back(
        "The progress file is damaged (not the JSON object the game writes), so nothing of it is shown. The game "
        "sets it aside at its next start and begins again.");
    s.empty = "Nothing of it can be shown.";
    return s;
  }
  const std::pair<const char*, const char*> kinds[] = {
      {"ints", "whole number"}, {"floats", "number"}, {"strings", "text"}};
  std::map<std::string, std::vector<std::string>> rows;  // by key
  int odd = 0;
  for (const auto& [section, kind] : kinds) {
    auto it = doc.find(section);
    if (it == doc.end()) continue;
    if (!it->is_object()) {
      ++odd;
      continue;
    }
    for (const auto& [key, value] : it->items()) {
      if (value.is_string()) {
        rows[key] = {key, kind, value.get<std::string>()};
      } else if (value.is_number()) {
        rows[key] = {key, kind, value.dump()};
      } else {
        ++odd;
      }
    }
  }
  for (auto& [key, row] : rows) s.rows.push_back(std::move(row));
  // A section that is not an object counts once whatever it holds, and so does each value that is
  // neither text nor a number: "ints" as an array plus two true values in "floats" gives "3 parts
  // are".
  if (odd > 0)
    s.paragraphs.push_back(std::to_string(odd) + " part" + (odd == 1 ? " is" : "s are") +
                           " not of the shape the game writes and not shown; the game skips them too.");
  return s;
}

// The regular files under `folder`, by their path relative to it, leaving out `skip`.
std::map<std::string, unsigned long long> FilesUnder(const fs::path& folder, const fs::path& skip, bool* unreadable) {
  std::map<std::string, unsigned long long> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
  if (ec) *unreadable = true;
  // increment reports through ec, and a failure ends the walk with what was found so far kept in
  // the map.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code entry_error;
    if (!skip.empty() && it->path() == skip) {
      // Without this the walk would pass over the folder's own entry but still go into it.
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(entry_error)) continue;
    const auto size = it->file_size(entry_error);
    // The relative path with forward slashes is the name Purpose looks up. A file whose size
    // cannot be read, for example one deleted during the walk, is still listed, with 0.
    files[it->path().lexically_relative(folder).generic_string()] = entry_error ? 0 : size;
  }
  if (ec) *unreadable = true;
  return files;
}

PrivacyReport::Section Downloads(const fs::path& data) {
  PrivacyReport::Section s = NewSection("files", "Downloaded files", {"File", "Size"}, "No files are kept.");
  const fs::path folder = data / "files";
  s.paragraphs.push_back("The game's file area, " + folder.string() +
                         ": pictures and videos of the studio's other games, downloaded from the in-house ad "
                         "server to show in its ads.");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    s.paragraphs.push_back("The folder is not there: nothing has been downloaded.");
    return s;
  }
  bool unreadable = false;
  unsigned long long total = 0;
  for (const auto& [name, size] : FilesUnder(folder, {}, &unreadable)) {
    s.rows.push_back({name, PrivacyReport::Bytes(size)});
    total += size;
  }
  if (unreadable) s.paragraphs.push_back("Part of the folder cannot be read; what could be read is listed.");
  if (!s.rows.empty())
    s.paragraphs.push_back(std::to_string(s.rows.size()) + (s.rows.size() == 1 ? " file, " : " files, ") +
                           PrivacyReport::Bytes(total) + " in all.");
  return s;
}

PrivacyReport::Section OtherFiles(const fs::path& data) {
  PrivacyReport::Section s = NewSection("other-files", "Other files in the data folder", {"File", "Size", "What it is"},
                                            "There are no other files.");
  std::error_code ec;
  // A missing folder, or a file in its place, needs no words here: Read puts a section about it
  // first.
  if (!fs::is_directory(data, ec)) return s;
  bool unreadable = false;
  for (const auto& [name, size] : FilesUnder(data, data / "files", &unreadable)) {
    std::string what = Purpose(name);
    s.rows.push_back({name, PrivacyReport::Bytes(size), what.empty() ? "not one of the game's own files" : what});
  }
  if (unreadable) s.paragraphs.push_back("Part of the data folder cannot be read; what could be read is listed.");
  return s;
}

// Shows the values as SettingsFile::Load returns them, not the file's text, so the table has a
// value for each of its settings even when the file is missing.
PrivacyReport::Section Settings(const fs::path& data) {
  PrivacyReport::Section s = NewSection("settings", "Settings", {"Setting", "Value", "What it does"}, "");
  const fs::path file = data / SettingsFile::kFileName;
  std::error_code ec;
  s.paragraphs.push_back(fs::exists(file, ec) ? "Read from " + file.string() + ", which a parent writes."
                                              : "There is no " + file.string() + ": every setting has its default.");
  // A log of its own with a capturing sink, added before Load runs: what Load reports about the
  // file becomes paragraphs of this section.
  engine::Log log;
  auto capture = std::make_shared<engine::CaptureLogSink>();
  log.AddSink(capture);
  const SettingsFile::Settings settings = SettingsFile::Load(file, log);
  for (const auto& line : capture->lines()) s.paragraphs.push_back(engine::StripMarkup(line.text));
  auto yes = [](bool on) { return std::string(on ? "true" : "false"); };
  s.rows = {
      {"mute_music", yes(settings.muteMusic), "no background music"},
      {"mute_effects", yes(settings.muteEffects), "no other sound"},
      {"spoken_names", yes(settings.spokenNames), "a voice says a revealed item's name"},
      {"parental_gate", yes(settings.parentalGate), "a grown-up's question before a store page or another program opens"},
  };
  return s;
}

// Sums the file up as one row per event name, with how often it occurs and the names of its
// parameters. Each line is parsed by itself, so a broken one, such as a half-written last line,
// costs only that line.
PrivacyReport::Section Analytics(const fs::path& data) {
  PrivacyReport::Section s = NewSection("analytics", "Analytics events recorded",
                                            {"Event", "Times", "Details recorded with it"}, "No events are recorded.");
  const fs::path file = data / "analytics" / "events.jsonl";
  s.paragraphs.push_back(
      "What the game reports to its analytics service: what was played and which ads were shown or tapped, with "
      "no name, address or picture. This desktop build has no analytics service to send to: the events are only "
      "written, one line each, to " +
      file.string() + ".");
  bool missing = false;
  auto text = ReadFile(file, &missing);
  if (!text) {
    s.paragraphs.push_back(missing ? "The file is not there: nothing has been recorded."
                                   : "The file cannot be read, so its events are not shown.");
    return s;
  }
  struct Count {
    long long times = 0;
    std::set<std::string> details;
  };
  std::map<std::string, Count> counts;
  long long bad = 0;
  double first = 0, last = 0;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    // The last line may lack its newline; end then becomes the size and start the size plus one,
    // which ends the loop. For "a\nb" the lines run from 0 to 1 and from 2 to 3.
    if (end == std::string::npos) end = text->size();
    const std::string_view line(text->data() + start, end - start);
    start = end + 1;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    json event = json::parse(line, nullptr, false);
    // Values that are not objects get end() here, so the test below rejects them before the name
    // is read.
    auto name = event.is_object() ? event.find("name") : event.end();
    if (event.is_discarded() || !event.is_object() || name == event.end() || !name->is_string()) {
      ++bad;
      continue;
    }
    Count& c = counts[name->get<std::string>()];
    ++c.times;
    // Only the parameters' names are collected, not their values; the set drops repeats and sorts
    // them.
    if (auto p = event.find("parameters"); p != event.end() && p->is_object())
      for (const auto& [key, value] : p->items()) c.details.insert(key);
    // An event without a numeric time still counts; it just leaves the range as it is.
    if (auto t = event.find("time"); t != event.end() && t->is_number()) {
      const double at = t->get<double>();
      // Lines need not be in time order, and 0 stands for no time yet: times 200, 100 and 300 set
      // first to 200, then 100, and leave last at 300.
      if (first == 0 || at < first) first = at;
      if (at > last) last = at;
    }
  }
  long long all = 0;
  for (const auto& [name, c] : counts) {
    std::string details;
    for (const auto& d : c.details) details += (details.empty() ? "" : ", ") + d;
    s.rows.push_back({name, std::to_string(c.times), details.empty() ? "none" : details});
    all += c.times;
  }
  if (all > 0) {
    std::string when = first > 0 ? ", from " + Utc(first) + " to " + Utc(last) : "";
    s.paragraphs.push_back(std::to_string(all) + (all == 1 ? " event" : " events") + when + ".");
  }
  if (bad > 0)
    s.paragraphs.push_back(std::to_string(bad) + (bad == 1 ? " line" : " lines") +
                           " of the file cannot be read as an event and " + (bad == 1 ? "is" : "are") +
                           " not counted.");
  return s;
}

}  // namespace

std::string PrivacyReport::Bytes(unsigned long long size) {
  std::string digits = std::to_string(size), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: 1234567 gets one with 6 left and
    // one with 3 left, giving 1,234,567. The test on i keeps 123 from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out + (size == 1 ? " byte" : " bytes");
}

// Does not stop at a missing data folder: that adds a section at the top, and the other builders
// still run, each with its own words for finding nothing.
PrivacyReport PrivacyReport::Read(const Sources& sources) {
  PrivacyReport report;
  report.dataDir = sources.dataDir;
  const fs::path& data = sources.dataDir;
  std::error_code ec;
  const bool exists = fs::exists(data, ec);
  if (exists && !fs::is_directory(data, ec)) {
    Section s;
    s.id = "data-folder";
    s.title = "The data folder";
    s.paragraphs.push_back(data.string() + " is not a folder, so the game cannot keep anything there: it plays with "
                                           "its progress in memory only.");
    report.sections.push_back(std::move(s));
  } else if (!exists) {
    Section s;
    s.id = "data-folder";
    s.title = "The data folder";
    s.paragraphs.push_back("The data folder " + data.string() +
                           " does not exist: the game has not been played with it, so nothing is kept there.");
    report.sections.push_back(std::move(s));
  }
  report.sections.push_back(Progress(data));
  report.sections.push_back(Downloads(data));
  report.sections.push_back(OtherFiles(data));
  report.sections.push_back(Settings(data));
  report.sections.push_back(Analytics(data));
  PrivacyReportSending::Add(sources, report);
  return report;
}

}  // namespace kiblo
