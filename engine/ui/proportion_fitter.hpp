#pragma once
#include "engine/scene/component.hpp"

namespace engine {

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

// Keeps its object's rectangle at aspectRatio (width / height): the width sets the height or
// the other way round, or the rectangle grows as large as fits inside the parent (FitInParent)
// or as small as covers it (EnvelopeParent), centred. Applied when it wakes and every frame
// before drawing.
class ProportionFitter : public Component {
 public:
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1;

  // Resizes the rectangle now.
  void Apply();

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace engine
