#pragma once
#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace Orvik::Common {

// Sizes its own rectangle so that content of `size` keeps its aspect ratio against a
// reference rectangle (`sampleRect`): covering it, fitting inside it, or matching its width
// or its height. The rectangle is centred on its parent (both anchors at the middle).
class KeepRatio : public engine::Component {
 public:
  enum class Mode { FullSample = 0, FullObject = 1, FullWidth = 2, FullHeight = 3 };

  engine::Ref<engine::SceneObject> SampleRect() const { return sampleRect; }
  void SetSampleRect(engine::SceneObject* rect) { sampleRect = rect; }
  Mode Mode1() const { return mode; }
  void SetMode1(Mode m) { mode = m; }
  engine::Vec2 Size() const { return size; }
  void SetSize(engine::Vec2 s) { size = s; }
  bool PlayAwake() const { return playAwake; }
  void SetPlayAwake(bool play) { playAwake = play; }
  // Its own rectangle, given one on first use when the object has none.
  engine::RectTransform& RectTrans();

  // With W x H the reference's size and (x, y) the content's:
  //   FullWidth   (W, W / x * y)
  //   FullHeight  (H / y * x, H)
  //   FullSample  covers the reference: FullWidth when y / x > H / W, else FullHeight
  //   FullObject  fits inside it:       FullWidth when x / y > W / H, else FullHeight
  // Nothing changes without a reference or with an empty content size.
  void Resize();

  // Resizes on the first frame when PlayAwake is set.
  void Start() override;

 private:
  engine::Ref<engine::SceneObject> sampleRect;
  Mode mode = Mode::FullObject;
  engine::Vec2 size{1, 1};
  bool playAwake = true;
  engine::RectTransform* rectTrans = nullptr;
};

}  // namespace Orvik::Common
