#pragma once
#include <string>

#include "engine/scene/ref.hpp"
#include "engine/scene/single_instance.hpp"

namespace engine {
class Image;
}

// One per scene: a full-screen black image that fades the scene in on arrival and out when
// another scene is asked for. Screens change scene only through Instance->FadeTo. It is not
// persistent: with its scene gone Instance reads empty until the next scene's fader wakes.
class SceneFader : public engine::SingleInstance<SceneFader> {
 public:
  // The full-screen image; only its alpha changes.
  engine::Ref<engine::Image> img;

  // Fades the image in (alpha to 1, 0.5 s, InQuad) and asks for `scene` in the same call:
  // the load is not held back for the fade, it happens at the next frame. Every call asks
  // for a load.
  void FadeTo(const std::string& scene);

  // Becomes Instance, or destroys its own object when another fader already is.
  void Awake() override;
  // Fades the image out (alpha to 0, 0.5 s, OutQuad), whatever alpha it started with.
  void Start() override;
  void OnDestroy() override;

 private:
  void FadeImage(float alpha, bool in);
};
