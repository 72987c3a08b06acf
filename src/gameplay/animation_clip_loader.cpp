/*
 * Turns a JSON record into an animation clip with one track for each playable curve. The path
 * gives the clip its name, the "loop" entry its wrap mode, and kProperties maps each curve's
 * property name to what it animates. Problems are handled at the smallest level: a missing
 * document gives no clip, an unknown property loses its curve, and a malformed key loses only
 * itself, each with a warning.
 */
#include "gameplay/animation_clip_loader.hpp"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/log/log.hpp"
#include "engine/store/resource_store.hpp"

namespace {

struct PropertyName {
  const char* name;
  engine::AnimatedProperty property;
};
// Names are matched exactly, case included; a property not listed here is left out of the clip.
constexpr std::array kProperties{
    PropertyName{"localPosition.x", engine::AnimatedProperty::PositionX},
    PropertyName{"localPosition.y", engine::AnimatedProperty::PositionY},
    PropertyName{"localPosition.z", engine::AnimatedProperty::PositionZ},
    PropertyName{"localScale.x", engine::AnimatedProperty::ScaleX},
    PropertyName{"localScale.y", engine::AnimatedProperty::ScaleY},
    PropertyName{"localScale.z", engine::AnimatedProperty::ScaleZ},
    PropertyName{"localEulerAngles.x", engine::AnimatedProperty::RotationX},
    PropertyName{"localEulerAngles.y", engine::AnimatedProperty::RotationY},
    PropertyName{"localEulerAngles.z", engine::AnimatedProperty::RotationZ},
    PropertyName{"color.r", engine::AnimatedProperty::ColorR},
    PropertyName{"color.g", engine::AnimatedProperty::ColorG},
    PropertyName{"color.b", engine::AnimatedProperty::ColorB},
    PropertyName{"color.a", engine::AnimatedProperty::ColorA},
};

}  // namespace

std::shared_ptr<const engine::AnimationClip> LoadAnimationClip(engine::ResourceStore& store, std::string_view path) {
  // An empty path gives no clip and, unlike a document that is not found, no warning.
  if (path.empty()) return nullptr;
  auto doc = store.LoadJson(path);
  const std::string where = "Animation clip " + std::string(path);
  if (!doc || !doc->is_object()) {
    store.log().Warning(where + ": not found or not a record; the player has no clip");
    return nullptr;
  }
  auto clip = std::make_shared<engine::AnimationClip>();
  // Takes the part after the last slash: "a/b/wave" gives "wave". Without a slash, npos + 1 wraps
  // to 0 and the whole path is the name.
  clip->name = std::string(path.substr(path.find_last_of('/') + 1));
  auto loop = doc->find("loop");
  // Only a boolean true loops; a missing entry, 1 or "true" plays once.
  clip->wrap = loop != doc->end() && loop->is_boolean() && loop->get<bool>() ? engine::ClipWrap::Loop
                                                                             : engine::ClipWrap::Once;
  auto curves = doc->find("curves");
  if (curves == doc->end() || !curves->is_array()) {
    store.log().Warning(where + ": no curves");
    // The caller still gets a clip here, named but without tracks, not null.
    return clip;
  }
  for (auto& curve : *curves) {
    std::string property = curve.is_object() ? curve.value("property", std::string()) : std::string();
    auto known = std::find_if(kProperties.begin(), kProperties.end(),
                              [&](const PropertyName& p) { return property == p.name; });
    // For a curve that is not an object, end() stands for "no keys", so the test below rejects it.
    auto keys = curve.is_object() ? curve.find("keys") : curve.end();
    if (known == kProperties.end() || keys == curve.end() || !keys->is_array()) {
      store.log().Warning(where + ": a curve of \"" + property + "\" cannot be played; left out");
      continue;
    }
    std::vector<engine::Keyframe> frames;
    for (auto& key : *keys) {
      if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number()) {
        frames.push_back({key[0].get<float>(), key[1].get<float>()});
      } else {
        store.log().Warning(where + ": a key of \"" + property + "\" is not [time, value]; left out");
      }
    }
    // Stable, so keys with equal times keep their order in the file: [0.5, 0] then [0.5, 1] stays
    // a step up.
    std::stable_sort(frames.begin(), frames.end(), [](auto& a, auto& b) { return a.time < b.time; });
    // The track is added even when all its keys were left out; its curve is then empty.
    clip->tracks.push_back({std::string(), known->property, engine::AnimationCurve(std::move(frames))});
  }
  return clip;
}
