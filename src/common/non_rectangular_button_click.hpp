#pragma once
#include "engine/scene/component.hpp"

// Makes a button ignore taps on the transparent parts of its image: on its first frame it
// sets the image's hit threshold to alphaThreshold.
class NonRectangularButtonClick : public engine::Component {
 public:
  float alphaThreshold = 0.1f;
  void Start() override;
};
