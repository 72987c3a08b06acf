/*
 * Keeps typed values in one map in memory and carries them to and from a JSON file. Load fills the
 * map from three sections, one for each type; setters and deletes change only the map and set
 * dirty_; Save writes the whole map back and clears dirty_ once the file is in place. A file that
 * Load cannot take over completely is put aside first, because the next save replaces it with what
 * the map holds.
 */
#include "engine/store/preference_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/store/atomic_file.hpp"

namespace engine {

namespace {

using nlohmann::json;

std::string ErrnoText() { return std::strerror(errno); }

// Whole file, or nullopt with errno set; a missing file is ENOENT.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string data;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal came before any byte was read, so the same read is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close may change errno, and the caller needs the read's own error to tell a missing file
      // from an unreadable one.
      int saved = errno;
      ::close(fd);
      errno = saved;
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return data;
}

// Local time to the second. Two calls within one second give the same text, which is why KeepAside
// also numbers its names.
std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// JSON has no NaN or infinities; they are written as these words.
json FloatToJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  // A double holds every finite float exactly, so narrowing the number again on loading gives back
  // the same float.
  return static_cast<double>(f);
}

std::optional<float> FloatFromJson(const json& j) {
  // Whole numbers are accepted as well, so a 3 typed by hand is read as 3.0.
  if (j.is_number()) return static_cast<float>(j.get<double>());
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
  }
  return std::nullopt;
}

std::optional<int> IntFromJson(const json& j) {
  if (j.is_number_integer()) {
    // Unsigned numbers are compared as unsigned. Read as int64_t, 18446744073709551615 would
    // become -1 and pass the range check below.
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
      return std::nullopt;
    }
    auto v = j.get<int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
  }
  // Numbers written with a decimal point end here too, even 3.0, and Load then skips the entry
  // with a warning.
  return std::nullopt;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) { Load(); }

void PreferenceStore::Load() {
  auto text = ReadWholeFile(file_);
  if (!text) {
    if (errno == ENOENT || errno == ENOTDIR) return;  // first run
    log_.Error("Preferences: cannot read " + file_.string() + " (" + ErrnoText() + "); starting empty");
    // A rename needs rights on the folder and not on the file itself, so it can work where reading
    // failed; a copy would have to read the file again.
    KeepAside(false);
    return;
  }
  // The false turns parse exceptions off: broken text gives a discarded value, which the next test
  // catches.
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    auto aside = KeepAside(false);
    log_.Error("Preferences: " + file_.string() + " is corrupt; starting empty" +
               (aside.empty() ? std::string() : ", the damaged file is kept as " + aside.string()));
    return;
  }

  // A bad entry costs only that entry; the file is copied aside so nothing is lost for good.
  bool damaged = false;
  auto warn = [&](const std::string& what) {
    log_.Warning("Preferences: " + file_.string() + ": " + what + "; skipped");
    damaged = true;
  };
  struct Section {
    const char* name;
    std::function<std::optional<Value>(const json&)> read;
  };
  const Section sections[] = {
      {"ints", [](const json& j) -> std::optional<Value> {
         if (auto v = IntFromJson(j)) return Value(*v);
         return std::nullopt;
       }},
      {"floats", [](const json& j) -> std::optional<Value> {
         if (auto v = FloatFromJson(j)) return Value(*v);
         return std::nullopt;
       }},
      {"strings", [](const json& j) -> std::optional<Value> {
         if (j.is_string()) return Value(j.get<std::string>());
         return std::nullopt;
       }},
  };
  // Save writes the three known sections and nothing else, so any other section would vanish with
  // the next save. Warning about it also sets damaged, which gets the file copied aside.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    bool known = false;
    for (auto& s : sections) known = known || it.key() == s.name;
    if (!known) warn("unknown section \"" + it.key() + "\"");
  }
  for (auto& section : sections) {
    auto it = doc.find(section.name);
    // A section that is absent is no damage; it just adds no values.
    if (it == doc.end()) continue;
    if (!it->is_object()) {
      warn(std::string("section \"") + section.name + "\" is not an object");
      continue;
    }
    for (auto& [key, raw] : it->items()) {
      auto value = section.read(raw);
      if (!value) {
        warn(std::string("key \"") + key + "\" in \"" + section.name + "\" holds " + raw.type_name());
      } else if (!values_.emplace(key, std::move(*value)).second) {
        warn("key \"" + key + "\" appears twice");
      }
    }
  }
  if (damaged) {
    // This has to be a copy. Load does not set dirty_, so Save may have nothing to write in this
    // run, and a rename would then leave the good entries without their file.
    auto aside = KeepAside(true);
    if (!aside.empty()) log_.Warning("Preferences: the original file is kept as " + aside.string());
  }
}

std::filesystem::path PreferenceStore::KeepAside(bool copy) {
  std::error_code ec;
  std::filesystem::path base = file_;
  base += ".corrupt-" + Timestamp();
  std::filesystem::path target = base;
  // When the plain name is taken, tries it with "-1", "-2" and so on, up to "-999".
  for (int n = 1; std::filesystem::exists(target, ec) && n < 1000; ++n) {
    target = base;
    target += '-';
    target += std::to_string(n);
  }
  if (copy) {
    std::filesystem::copy_file(file_, target, ec);
  } else {
    std::filesystem::rename(file_, target, ec);
  }
  if (ec) {
    log_.Error("Preferences: cannot keep " + file_.string() + " aside as " + target.string() + " (" + ec.message() +
               ")");
    return {};
  }
  AtomicFile::SyncFolder(file_.parent_path());
  return target;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  auto* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // get_if gives null for another type. Nothing is converted: a key that holds the int 3 gives the
  // default here and not 3.0.
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

// A value equal in both type and content leaves dirty_ alone, so Save can skip the disk. Variants
// that hold different types are unequal, so the int 1 set over the float 1.0 replaces it and marks
// the store changed.
void PreferenceStore::Set(const std::string& key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) {
    // NaN never equals itself; such a write still marks the store changed below.
    if (!std::holds_alternative<float>(value) || !std::isnan(std::get<float>(value))) return;
  }
  values_[key] = std::move(value);
  dirty_ = true;
}

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PreferenceStore::SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PreferenceStore::DeleteKey(const std::string& key) {
  // erase returns how many entries went, so deleting an absent key causes no write.
  if (values_.erase(key)) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PreferenceStore::Save() {
  // Tested before dirty_, so a store kept in memory answers false even when nothing has changed.
  if (memory_only_) return false;
  if (!dirty_) return true;
  json ints = json::object(), floats = json::object(), strings = json::object();
  for (auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) ints[key] = *i;
    else if (auto* f = std::get_if<float>(&value)) floats[key] = FloatToJson(*f);
    else strings[key] = std::get<std::string>(value);
  }
  json doc = {{"ints", ints}, {"floats", floats}, {"strings", strings}};
  // Text that is not valid UTF-8 is written with replacement characters rather than refused.
  std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

  const auto folder = file_.parent_path();
  std::error_code ec;
  // ec is not looked at here: if the folder cannot be made, the write below fails and reports it.
  // With the folder already there the call does nothing.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  auto saved = AtomicFile::Write(file_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (!saved) {
    if (!failing_)
      log_.Error("Preferences: cannot save " + file_.string() + ": " + saved.step + " failed (" +
                 saved.error.message() + "); further failures are not repeated");
    failing_ = true;
    return false;
  }
  // The new content is already in place at this point, so a failed folder flush is logged but the
  // save still counts as done.
  if (saved.folderError) {
    log_.Error("Preferences: saved " + file_.string() + " but flushing its folder failed (" +
               saved.folderError.message() + ")");
  }
  dirty_ = false;
  // failing_ still tells of the earlier failure here, so the recovery is logged once. Clearing it
  // afterwards lets the next failure be logged again.
  if (failing_) log_.Info("Preferences: saved " + file_.string() + " again");
  failing_ = false;
  return true;
}

}  // namespace engine
