#pragma once
#include "engine/scene/component.hpp"

namespace Orvik::Ads {

// Placed in a scene to create the ads facade early: makes its own object persistent and
// puts the facade's object under it.
class Bootstrap : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace Orvik::Ads
