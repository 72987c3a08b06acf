#pragma once
#include <memory>

#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/image/sprite.hpp"

namespace engine {
class Image;
}

// Shows the photo of its image as a round face `diameter` canvas units across: a round copy
// of the photo's centred square (at most MaxSide pixels, edged with a thin ring) is shown
// instead of the photo (the image's override sprite), and the image is scaled so that the
// photo's shorter side spans the diameter, whatever size the camera gave. The copy is made
// again whenever the image's sprite changes; the photo itself is left as it is. With no
// photo the image is switched off.
class FaceMask : public engine::Component {
 public:
  static constexpr int MaxSide = 256;

  engine::Ref<engine::Image> image;
  float diameter = 100;
  // The edge ring, as a fraction of the radius, and its colour (transparent: none).
  float ringWidth = 0.06f;
  engine::Color ringColor{0, 0, 0, 0};

  // The round copy of `photo`: its centred square scaled down to at most `maxSide` pixels,
  // transparent outside the circle; null for a sprite without pixels.
  static std::shared_ptr<engine::Sprite> Cut(const engine::Sprite& photo, int maxSide, float ringWidth,
                                             engine::Color ringColor);

  void LateUpdate() override;

 private:
  std::shared_ptr<engine::Sprite> cutFrom_;  // the photo the current copy was made of
  bool cut_ = false;
};
