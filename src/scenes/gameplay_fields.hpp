#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/animation_clip.hpp"

namespace engine {
class RecordReader;
class ResourceStore;
}  // namespace engine

// The editor-set fields of the egg screen's components, kept as records of the content
// folder named after the component ("GameplayPanel", "BalloonController"...). A missing
// record is logged once per scene build and its fields keep their defaults.
class GameplayFields {
 public:
  explicit GameplayFields(engine::ResourceStore& store) : store_(store) {}

  // Runs `read` over the record's fields; does nothing (after a warning) without it.
  void Read(const std::string& record, const std::function<void(engine::RecordReader&)>& read);
  // The clip named by the record's field; null when either is missing.
  std::shared_ptr<const engine::AnimationClip> Clip(const std::string& record, const std::string& field);

 private:
  engine::ResourceStore& store_;
};
