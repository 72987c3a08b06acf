#include "folder_check.hpp"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/store/image_codec.hpp"

namespace kiblo::killtest {

namespace {
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// "<final>.tmp-<pid>-<n>": the final name and the pid; empty final name for other files.
std::string TemporaryOf(const std::string& name, pid_t& pid) {
  size_t at = name.rfind(".tmp-");
  if (at == std::string::npos) return {};
  pid = static_cast<pid_t>(std::atol(name.c_str() + at + 5));
  return name.substr(0, at);
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

FolderCheck::FolderCheck(std::filesystem::path dataDir, std::filesystem::path creativesDir)
    : data_(std::move(dataDir)) {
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
    for (auto& key : kept) {
      auto it = doc["ints"].find(key);
      if (it == doc["ints"].end() || !it->is_number_integer() || it->get<int>() != 1) r.missing.push_back(key);
    }
  } else {
    r.missing.assign(kept.begin(), kept.end());
  }
  // A progress file the game found damaged and moved aside also counts.
  for (auto& entry : std::filesystem::directory_iterator(data_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("preferences.json.corrupt-", 0) == 0) r.damaged.push_back(entry.path().string());
    pid_t owner = 0;
    if (TemporaryOf(name, owner) == "preferences.json") {
      ++r.strays;
      if (owner == pid) r.cutWrites.push_back("preferences.json");
    }
  }

  const auto area = data_ / "files";
  for (auto it = std::filesystem::recursive_directory_iterator(area, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    pid_t owner = 0;
    if (std::string final = TemporaryOf(name, owner); !final.empty()) {
      ++r.strays;
      if (owner == pid) r.cutWrites.push_back("files/" + final);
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
