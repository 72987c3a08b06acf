/*
 * Copies alphaThreshold to the image on the same object at Start; changing the field afterwards
 * does not reach the image by itself.
 */
#include "common/non_rectangular_button_click.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"

void NonRectangularButtonClick::Start() {
  if (auto* image = object().GetComponent<engine::Image>()) {
    image->alphaHitTestMinimumThreshold = alphaThreshold;
  } else {
    context().log().Warning("NonRectangularButtonClick: no image on " + object().Path());
  }
}
