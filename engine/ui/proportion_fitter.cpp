/*
 * Recomputes the rectangle's size from aspectRatio on waking and in each late update, so later
 * changes to the rectangle or its parent are followed.
 */
#include "engine/ui/proportion_fitter.hpp"

#include "engine/scene/scene_object.hpp"

namespace engine {

void ProportionFitter::Apply() {
  RectTransform* r = object().rectTransform();
  if (!r || aspectRatio <= 0 || aspectMode == AspectMode::None) return;
  Vec2 size = r->size();
  switch (aspectMode) {
    case AspectMode::None:
      break;
    case AspectMode::WidthControlsHeight:
      // Adds the missing height to the delta instead of overwriting it: ratio 2 at size 300 x 100
      // adds 150 - 100 = 50.
      r->SetSizeDelta({r->sizeDelta().x, r->sizeDelta().y + (size.x / aspectRatio - size.y)});
      break;
    case AspectMode::HeightControlsWidth:
      r->SetSizeDelta({r->sizeDelta().x + (size.y * aspectRatio - size.x), r->sizeDelta().y});
      break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      SceneObject* parent = object().parent();
      Vec2 ps = parent && parent->rectTransform() ? parent->rectTransform()->size() : size;
      if (ps.x <= 0 || ps.y <= 0) return;
      bool parent_wider = ps.x / ps.y > aspectRatio;
      // For a 400 x 200 parent and ratio 1, fitting takes the height (200 x 200) and enveloping
      // the width (400 x 400).
      bool fit_height = aspectMode == AspectMode::FitInParent ? parent_wider : !parent_wider;
      Vec2 want = fit_height ? Vec2{ps.y * aspectRatio, ps.y} : Vec2{ps.x, ps.x / aspectRatio};
      r->SetAnchors({0, 0}, {1, 1});
      r->SetAnchoredPosition({});
      r->SetSizeDelta(want - ps);
      break;
    }
  }
}

void ProportionFitter::Awake() { Apply(); }
void ProportionFitter::LateUpdate() { Apply(); }

}  // namespace engine
