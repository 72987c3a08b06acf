#include "common/alpha_hit.hpp"

#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"

namespace Orvik::Common {

void AlphaHit::Awake() {
  if (auto* image = object().GetComponent<engine::Image>()) {
    image->alphaHitTestMinimumThreshold = Threshold;
  } else {
    app().log().Warning("AlphaHit: no image on " + object().Path());
  }
}

}  // namespace Orvik::Common
