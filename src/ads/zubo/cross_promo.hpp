#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class SceneObject;
struct Sprite;
}  // namespace engine

namespace Orvik::Ads::CrossPromo {

// A fixed row of the studio's other games: on its first frame, child i of `content` (an
// ItemCrossPromo) gets icon i; children beyond the icons are left as they are.
class CrossPromo : public engine::Component {
 public:
  // A template of one entry; the row itself is authored, so this is not used to build it.
  std::string itemPre;
  engine::Ref<engine::SceneObject> content;
  // One per child of `content`, in order, each named after its game's package identifier.
  std::vector<std::shared_ptr<engine::Sprite>> icons;

  void Start() override;
};

}  // namespace Orvik::Ads::CrossPromo
