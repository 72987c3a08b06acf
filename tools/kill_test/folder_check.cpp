/*
 * Judges a data folder after a kill by comparing it with the creatives, which the constructor
 * loads once. Check reads the progress file first and hands it to DefaultAdProblem, then looks for
 * temporaries beside it, and last walks the file area, where WholeVideo and the image decoders
 * judge each video and picture. One object has to serve all the kills of a test, because it
 * remembers between calls that a default ad has been seen.
 */
#include "folder_check.hpp"

#include <fstream>
#include <iterator>
#include <optional>
#include <span>

#include <nlohmann/json.hpp>

#include "engine/store/image_codec.hpp"

namespace kiblo::killtest {

namespace {
std::string ReadAll(const std::filesystem::path& file) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// "<final>.tmp-<pid>-<n>": the final name and the pid; empty final name for other files.
std::string TemporaryOf(const std::string& name, pid_t& pid) {
  // The last ".tmp-" counts, and its five characters are skipped; atol stops at the next dash.
  // "preferences.json.tmp-412-7" gives pid 412 and returns "preferences.json". Without a match,
  // pid is left as it was.
  size_t at = name.rfind(".tmp-");
  if (at == std::string::npos) return {};
  pid = static_cast<pid_t>(std::atol(name.c_str() + at + 5));
  return name.substr(0, at);
}

// The size test comes first because the subtraction is unsigned and would wrap for a short name.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

FolderCheck::FolderCheck(std::filesystem::path dataDir, std::filesystem::path creativesDir)
    : data_(std::move(dataDir)), creatives_(creativesDir) {
  // With exceptions off, a catalogue that does not parse becomes a discarded value, which the
  // is_object test in DefaultAdProblem catches.
  catalogue_ = nlohmann::json::parse(ReadAll(creativesDir / "catalogue.json"), nullptr, false);
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(creativesDir, ec))
    if (EndsWith(entry.path().string(), ".mp4")) videos_.push_back(ReadAll(entry.path()));
}

bool FolderCheck::WholeVideo(const std::filesystem::path& file) const {
  const std::string bytes = ReadAll(file);
  for (auto& video : videos_)
    if (bytes == video) return true;
  return false;
}

std::string FolderCheck::DefaultAdProblem(const nlohmann::json& prefs) const {
  // Missing strings, or strings of another type, count as an empty object, so the lookups below
  // simply find nothing.
  const auto& strings = prefs.contains("strings") && prefs["strings"].is_object() ? prefs["strings"] : nlohmann::json::object();
  auto text = [&](const char* key) -> std::optional<std::string> {
    if (auto it = strings.find(key); it != strings.end() && it->is_string()) return it->get<std::string>();
    return std::nullopt;
  };
  // A switched replacement is finished at the next start: its staged files win.
  const auto next = text("default_next_title_zubo");
  const auto title = next ? next : text("default_title_zubo");
  // No name is fine until a default ad has once matched the catalogue; from then on its absence is
  // a problem.
  if (!title) return hadDefault_ ? "default ad: gone" : "";
  // Chosen file by file, so a replacement stopped midway still reads right: files still staged
  // come from their "next_" names, those already moved from their final ones.
  auto file = [&](const std::string& name) {
    const auto staged = data_ / "files" / ("next_" + name);
    std::error_code ec;
    return next && std::filesystem::exists(staged, ec) ? staged : data_ / "files" / name;
  };
  auto picture = [](const std::filesystem::path& f) {
    const std::string bytes = ReadAll(f);
    return engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  };
  // Compares decoded pixels, not bytes, so a picture encoded anew still matches. If either one
  // fails to decode, they differ.
  auto samePicture = [&](const std::filesystem::path& kept, const std::string& original) {
    auto a = picture(kept), b = picture(creatives_ / original);
    return a && b && a->width() == b->width() && a->height() == b->height() && a->pixels() == b->pixels();
  };
  if (!catalogue_.is_object() || !catalogue_.contains("ads")) return "";
  for (const auto& ad : catalogue_["ads"]) {
    if (ad.value("title", "") != *title) continue;
    hadDefault_ = true;
    if (ReadAll(file("default_video.mp4")) != ReadAll(creatives_ / ad.value("video", ""))) return "default ad: " + *title + " with another video";
    if (!samePicture(file("default_icon.png"), ad.value("icon", ""))) return "default ad: " + *title + " with another icon";
    if (!samePicture(file("default_banner.png"), ad.value("banner", ""))) return "default ad: " + *title + " with another banner";
    return "";
  }
  return "default ad: the name " + *title + " is no ad of the catalogue";
}

FolderCheck::Result FolderCheck::Check(const std::set<std::string>& kept, pid_t pid) const {
  Result r;
  const auto prefs = data_ / "preferences.json";
  std::error_code ec;
  if (std::filesystem::exists(prefs, ec)) {
    auto doc = nlohmann::json::parse(ReadAll(prefs), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("ints") || !doc["ints"].is_object()) {
      r.damaged.push_back(prefs.string());
      doc = nlohmann::json::object({{"ints", nlohmann::json::object()}});
    }
    if (std::string problem = DefaultAdProblem(doc); !problem.empty()) r.damaged.push_back(problem);
    for (auto& key : kept) {
      auto it = doc["ints"].find(key);
      // A key counts as kept only when it holds the integer 1; another value or type is a loss.
      if (it == doc["ints"].end() || !it->is_number_integer() || it->get<int>() != 1) r.missing.push_back(key);
    }
  } else {
    // No progress file at all is right only while no key has been kept.
    r.missing.assign(kept.begin(), kept.end());
  }
  // A progress file the game found damaged and moved aside also counts.
  for (auto& entry : std::filesystem::directory_iterator(data_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("preferences.json.corrupt-", 0) == 0) r.damaged.push_back(entry.path().string());
    pid_t owner = 0;
    if (TemporaryOf(name, owner) == "preferences.json") {
      ++r.strays;
      // Strays count for any process, but only the killed run's own pid shows a write that this
      // kill cut.
      if (owner == pid) r.cutWrites.push_back("preferences.json");
    }
  }

  const auto area = data_ / "files";
  // A missing file area sets ec and skips the loop; the error_code forms keep the walk from
  // throwing.
  for (auto it = std::filesystem::recursive_directory_iterator(area, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    pid_t owner = 0;
    if (std::string final = TemporaryOf(name, owner); !final.empty()) {
      ++r.strays;
      if (owner == pid) r.cutWrites.push_back("files/" + final);
      // A temporary may well be partial, so it is never tested for being whole.
      continue;
    }
    bool whole = true;
    if (EndsWith(name, ".mp4")) {
      whole = WholeVideo(it->path());
    } else if (EndsWith(name, ".png")) {
      const std::string bytes = ReadAll(it->path());
      whole = engine::DecodeImageOnUse(std::vector<uint8_t>(bytes.begin(), bytes.end())) != nullptr &&
              engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) != nullptr;
    }
    if (!whole) r.damaged.push_back(it->path().string());
  }
  return r;
}

}  // namespace kiblo::killtest
