#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/image/sprite.hpp"
#include "engine/store/audio_clip.hpp"
#include "engine/store/picture_preloader.hpp"
#include "engine/store/record.hpp"
#include "engine/store/video_clip.hpp"

namespace engine {

class Log;
class SceneObject;
class TemplateRegistry;

// The assets of the content folder (see content/FORMAT.md), looked up by path:
//  - records: "<folder>/<name>" (no extension) reads "<folder>/<name>.json", a JSON object
//    whose "type" names a record class registered here;
//  - sprites ".png"/".jpg" (with an optional "<picture>.meta"), sounds ".ogg"/".wav",
//    videos ".mp4" and raw JSON documents, by path with extension;
//  - templates, by name, from the code-registered TemplateRegistry.
// Every asset is read once: later lookups return the same object. A missing asset is none
// (null) and is not logged; a damaged one is logged once as an error and is none too.
// Main thread only.
class ResourceStore {
 public:
  // An empty `root` is a store without content: every lookup is none (templates still work).
  ResourceStore(std::filesystem::path root, Log& log, TemplateRegistry& templates);
  ~ResourceStore();
  ResourceStore(const ResourceStore&) = delete;
  ResourceStore& operator=(const ResourceStore&) = delete;

  const std::filesystem::path& root() const { return root_; }
  Log& log() { return log_; }

  // Records whose JSON "type" is `typeName` are made as T (default-constructed, then
  // T::Read). Register before the first lookup of such a record.
  template <class T>
  void RegisterRecordType(std::string typeName) {
    static_assert(std::is_base_of_v<Record, T>, "record types derive from engine::Record");
    AddRecordType(std::move(typeName), typeid(T), [] { return std::make_shared<T>(); });
  }
  bool HasRecordType(std::string_view typeName) const;

  // One lookup for every kind of asset: T is a record class, Sprite, Texture (a picture's
  // pixels), AudioClip, VideoClip or nlohmann::json (read-only document). Null when the
  // asset is missing, damaged, or (for records) of another type.
  template <class T>
  auto Load(std::string_view path);

  // Every record of type T under `folder` and its subfolders ("" is the whole content),
  // ordered by asset name in byte order, then by path.
  template <class T>
  std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder);

  std::shared_ptr<Record> LoadRecord(std::string_view path);
  // The extension may be left out; .png, .jpg and .jpeg are then tried in that order.
  std::shared_ptr<Sprite> LoadSprite(std::string_view path);
  std::shared_ptr<AudioClip> LoadAudio(std::string_view path);
  std::shared_ptr<VideoClip> LoadVideo(std::string_view path);
  // ".json" may be left out. Records are documents too.
  std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);

  // Reads and unpacks a picture on a worker thread ahead of its first drawing, for one that
  // is about to show (see PicturePreloader); null does nothing.
  void Preload(const std::shared_ptr<Sprite>& sprite) {
    if (sprite) preloader_.Preload(sprite->texture);
  }
  PicturePreloader& preloader() { return preloader_; }

  bool HasTemplate(const std::string& name) const;
  // Clones the template under `parent` (a root object when null); null when none has that name.
  SceneObject* InstantiateTemplate(const std::string& name, SceneObject* parent = nullptr);

  // Forgets every cached asset; objects still held elsewhere stay alive. Records that refer
  // to each other in a cycle and that nothing else holds are let go of each other
  // (Record::ReleaseReferences), now or at a later Clear once their last outside holder is gone.
  void Clear();

 private:
  struct RecordType {
    std::type_index type;
    std::function<std::shared_ptr<Record>()> make;
  };

  // The normalised path; nullopt when it is refused or the store has no content folder.
  std::optional<std::string> Normalize(std::string_view path) const;
  void AddRecordType(std::string typeName, std::type_index type, std::function<std::shared_ptr<Record>()> make);
  // Type names registered for exactly `type`; every name when `type` is Record.
  std::set<std::string, std::less<>> TypeNamesOf(std::type_index type) const;
  std::vector<std::shared_ptr<Record>> LoadAllRecords(std::string_view folder, std::type_index type);
  void WarnWrongType(const Record& record, std::type_index wanted) const;
  // Parsed document of a normalised path with extension, cached; null when missing or broken.
  std::shared_ptr<const nlohmann::json> Document(const std::string& path);
  std::filesystem::path FileOf(const std::string& path) const { return root_ / path; }

  // Pictures whose file changed or went after it was first read, each reported once. The
  // pictures may outlive the store: they hold this weakly.
  struct PictureReports {
    Log* log = nullptr;
    std::set<std::string> reported;
  };

  std::filesystem::path root_;
  Log& log_;
  std::shared_ptr<PictureReports> picture_reports_;
  TemplateRegistry& templates_;
  std::map<std::string, RecordType, std::less<>> record_types_;
  // Failures are cached as null so a damaged asset is reported once.
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> documents_;
  std::map<std::string, std::shared_ptr<Record>, std::less<>> records_;
  std::set<std::string, std::less<>> reading_;  // records whose Read is under way
  // The records a record was given while it was read, one entry per lookup: the references
  // it may hold. Kept for the records of cycles, which Clear lets go of each other.
  struct Lookups {
    std::weak_ptr<Record> record;
    std::vector<std::weak_ptr<Record>> found;
  };
  std::vector<Record*> reading_stack_;  // the same records, innermost last
  std::map<const Record*, Lookups> lookups_;
  std::vector<std::weak_ptr<Record>> in_cycles_;
  std::shared_ptr<Record> FindOrReadRecord(std::string_view path);
  void NoteCycleThrough(const Record& record);
  // Lets the records of cycles that nothing outside them holds go of each other.
  void ReleaseUnheldCycles();
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> audio_;
  std::map<std::string, std::shared_ptr<VideoClip>, std::less<>> video_;
  PicturePreloader preloader_{log_};  // last: its worker stops before the rest goes
};

template <class T>
auto ResourceStore::Load(std::string_view path) {
  if constexpr (std::is_base_of_v<Record, T>) {
    auto record = LoadRecord(path);
    if constexpr (std::is_same_v<T, Record>) {
      return record;
    } else {
      auto typed = std::dynamic_pointer_cast<T>(record);
      if (record && !typed) WarnWrongType(*record, typeid(T));
      return typed;
    }
  } else if constexpr (std::is_same_v<T, Sprite>) {
    return LoadSprite(path);
  } else if constexpr (std::is_same_v<T, Texture>) {
    auto sprite = LoadSprite(path);
    return sprite ? sprite->texture : std::shared_ptr<Texture>();
  } else if constexpr (std::is_same_v<T, AudioClip>) {
    return LoadAudio(path);
  } else if constexpr (std::is_same_v<T, VideoClip>) {
    return LoadVideo(path);
  } else {
    static_assert(std::is_same_v<std::remove_const_t<T>, nlohmann::json>, "not a kind of asset the store holds");
    return LoadJson(path);
  }
}

template <class T>
std::vector<std::shared_ptr<T>> ResourceStore::LoadAll(std::string_view folder) {
  static_assert(std::is_base_of_v<Record, T>, "only records are listed");
  std::vector<std::shared_ptr<T>> out;
  for (auto& record : LoadAllRecords(folder, typeid(T))) out.push_back(std::static_pointer_cast<T>(record));
  return out;
}

}  // namespace engine
