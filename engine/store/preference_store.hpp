#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Log;

// The player's persisted key-value store of ints, floats and strings.
//
// A key holds one value of one type; setting it with another type replaces it. Reading a
// key as a type it does not hold gives the default. Changes stay in memory until Save.
// The file is JSON that keeps each value's type; it is read once, on construction.
// Main thread only.
class PreferenceStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // Reads `file` when it exists. A file that cannot be read or parsed is logged as an
  // error, kept aside as "<file>.corrupt-<time>", and the store starts empty. Single
  // entries of the wrong shape are skipped with a warning; the others are kept.
  PreferenceStore(std::filesystem::path file, Log& log);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, std::string value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the store to its file atomically and durably: a temporary file in the same
  // folder, flushed to disk, renamed over the file, then the folder flushed. After a crash
  // at any point the file holds either the previous or the new content. Does nothing when
  // nothing changed since the last successful save. False on failure: the values stay in
  // memory and the next Save tries again. The first failure is an error line; the ones after
  // it are not repeated until a save has succeeded again.
  bool Save();
  // From now on Save writes nothing and says nothing: the caller has told the player that
  // this run's progress stays in memory (its data folder cannot be written).
  void KeepInMemoryOnly() { memory_only_ = true; }
  // Changes are waiting because the last save failed (a full or read-only disk): the owner
  // tries again now and then, so they reach the disk once it takes them.
  bool saveFailed() const { return failing_ && dirty_ && !memory_only_; }
  bool memoryOnly() const { return memory_only_; }

  const std::filesystem::path& file() const { return file_; }

 private:
  void Load();
  void Set(const std::string& key, Value value);
  // Renames (or, with `copy`, copies) the file aside; returns the new name, empty on failure.
  std::filesystem::path KeepAside(bool copy);

  std::filesystem::path file_;
  Log& log_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool memory_only_ = false;
  bool failing_ = false;  // the last save failed and said so
};

}  // namespace engine
