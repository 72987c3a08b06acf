#pragma once
#include "engine/scene/component.hpp"

namespace Orvik::Common {

// Lets taps through the nearly transparent pixels of the image on its object: when created
// it sets the image's hit threshold to an alpha of 0.1.
class AlphaHit : public engine::Component {
 public:
  static constexpr float Threshold = 0.1f;
  void Awake() override;
};

}  // namespace Orvik::Common
