/*
 * Sets the hit threshold once, at Awake, on the image beside it, and just logs the object's path
 * when there is none.
 */
#include "common/alpha_hit.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"

namespace Orvik::Common {

void AlphaHit::Awake() {
  if (auto* image = object().GetComponent<engine::Image>()) {
    image->alphaHitTestMinimumThreshold = Threshold;
  } else {
    context().log().Warning("AlphaHit: no image on " + object().Path());
  }
}

}  // namespace Orvik::Common
