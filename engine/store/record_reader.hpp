#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/store/resource_store.hpp"

namespace engine {

// Reads the fields of one record (or of an object nested in it) and resolves its
// references through the store. A missing field gives the default quietly; a field of the
// wrong type, or a reference to an asset that is not there, gives the default with a
// warning naming the file and the field. Lists keep their length: an element that cannot
// be read becomes the default (null for references), so authored indices stay valid.
class RecordReader {
 public:
  // `object` must outlive the reader; `field_prefix` names where a nested object sits.
  RecordReader(const nlohmann::json& object, std::string file, ResourceStore& store, std::string field_prefix = {});

  const nlohmann::json& json() const { return object_; }
  const std::string& file() const { return file_; }
  ResourceStore& store() { return store_; }
  bool Has(std::string_view field) const;

  std::string GetString(std::string_view field, std::string fallback = {});
  int GetInt(std::string_view field, int fallback = 0);
  float GetFloat(std::string_view field, float fallback = 0);
  bool GetBool(std::string_view field, bool fallback = false);
  // [r, g, b] or [r, g, b, a], components 0..1.
  Color GetColor(std::string_view field, Color fallback = Color::White());
  Vec2 GetVec2(std::string_view field, Vec2 fallback = {});
  // [x, y] or [x, y, z].
  Vec3 GetVec3(std::string_view field, Vec3 fallback = {});

  // References hold the asset's path: with extension for files, without for records.
  std::shared_ptr<Sprite> GetSprite(std::string_view field);
  std::shared_ptr<AudioClip> GetAudio(std::string_view field);
  std::shared_ptr<VideoClip> GetVideo(std::string_view field);
  template <class T>
  std::shared_ptr<T> GetRecord(std::string_view field) {
    return Resolve<T>(Member(field), Name(field));
  }

  std::vector<std::string> GetStringList(std::string_view field);
  std::vector<int> GetIntList(std::string_view field);
  std::vector<float> GetFloatList(std::string_view field);
  std::vector<std::shared_ptr<Sprite>> GetSpriteList(std::string_view field);
  std::vector<std::shared_ptr<AudioClip>> GetAudioList(std::string_view field);
  std::vector<std::shared_ptr<VideoClip>> GetVideoList(std::string_view field);
  template <class T>
  std::vector<std::shared_ptr<T>> GetRecordList(std::string_view field) {
    std::vector<std::shared_ptr<T>> out;
    if (auto* list = List(field)) {
      for (size_t i = 0; i < list->size(); ++i) out.push_back(Resolve<T>(&(*list)[i], Element(field, i)));
    }
    return out;
  }

  // A nested object (a value such as a sound entry or an egg's pair of sprites); a reader
  // over an empty object when the field is missing or not an object.
  RecordReader GetObject(std::string_view field);
  // Each element of a list of objects, read by `read(RecordReader&)`.
  template <class F>
  auto GetObjectList(std::string_view field, F&& read) {
    using Result = std::decay_t<decltype(read(std::declval<RecordReader&>()))>;
    std::vector<Result> out;
    if (auto* list = List(field)) {
      for (size_t i = 0; i < list->size(); ++i) {
        const std::string name = Element(field, i);
        RecordReader element((*list)[i].is_object() ? (*list)[i] : Empty(), file_, store_, name + ".");
        if (!(*list)[i].is_object()) WrongType(name, "an object", (*list)[i]);
        out.push_back(read(element));
      }
    }
    return out;
  }

 private:
  static const nlohmann::json& Empty();
  // The member, or null when it is missing (or JSON null).
  const nlohmann::json* Member(std::string_view field) const;
  // The member as an array; null (with a warning when it is something else) otherwise.
  const nlohmann::json* List(std::string_view field);
  std::string Name(std::string_view field) const;
  std::string Element(std::string_view field, size_t index) const;
  void WrongType(const std::string& name, const char* wanted, const nlohmann::json& found);
  void Missing(const std::string& name, const std::string& path);
  // The path a reference holds; empty for no reference (missing, null or "").
  std::string ReferencePath(const nlohmann::json* value, const std::string& name);

  template <class T>
  std::shared_ptr<T> Resolve(const nlohmann::json* value, const std::string& name) {
    std::string path = ReferencePath(value, name);
    if (path.empty()) return nullptr;
    auto asset = store_.Load<T>(path);
    if (!asset) Missing(name, path);
    return asset;
  }

  const nlohmann::json& object_;
  std::string file_;
  ResourceStore& store_;
  std::string prefix_;
};

}  // namespace engine
