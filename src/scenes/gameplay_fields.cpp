/*
 * Opens a component's JSON record by name and lends a reader over it to the caller's callback; the
 * reader lives only for that call.
 */
#include "scenes/gameplay_fields.hpp"

#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/store/record_reader.hpp"
#include "engine/store/resource_store.hpp"
#include "gameplay/animation_clip_loader.hpp"

void GameplayFields::Read(const std::string& record, const std::function<void(engine::RecordReader&)>& read) {
  auto doc = store_.LoadJson(record);
  if (!doc || !doc->is_object()) {
    store_.log().Warning("Gameplay scene: no \"" + record + "\" record in the content; its fields keep their defaults");
    return;
  }
  engine::RecordReader reader(*doc, record + ".json", store_);
  read(reader);
}

// Without a record the lambda never runs, so the path stays empty and the result is null.
std::shared_ptr<const engine::AnimationClip> GameplayFields::Clip(const std::string& record, const std::string& field) {
  std::string path;
  Read(record, [&](engine::RecordReader& r) { path = r.GetString(field); });
  return path.empty() ? nullptr : LoadAnimationClip(store_, path);
}
