/*
 * Runs both fades of one image through FadeImage: to alpha 0 from Start, to alpha 1 from FadeTo,
 * which then asks the scene manager for the load.
 */
#include "flow/scene_fader.hpp"

#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/tween/value_tweens.hpp"
#include "engine/ui/image.hpp"

namespace {
constexpr double kFadeSeconds = 0.5;
}

void SceneFader::Awake() { ClaimInstance(); }

void SceneFader::Start() { FadeImage(0, false); }

void SceneFader::OnDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void SceneFader::FadeTo(const std::string& scene) {
  FadeImage(1, true);
  context().scenes().LoadScene(scene);
}

void SceneFader::FadeImage(float alpha, bool in) {
  engine::Image* image = img.get();
  if (!image) return;  // a fader without its image still changes scenes
  auto& tweens = context().tweens();
  // Ends a fade still running, so that two tweens do not write the color at once, as when FadeTo
  // is called within 0.5 s of Start.
  tweens.KillTarget(image);
  engine::Ref<engine::Image> target = image;
  engine::FadeTo(
      tweens, image, [target] { return target->color; }, [target](engine::Color c) { target->color = c; }, alpha,
      kFadeSeconds)
      .SetEase(in ? engine::Ease::InQuad : engine::Ease::OutQuad);
}
