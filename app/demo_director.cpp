/*
 * Runs the demo's reactions: Start sets up the title and the video's end, TapEgg and PlayVideo
 * answer the buttons, and Update carries the results to the screen. TapEgg and Update share
 * cycle_started_, where a negative value means that Kiblo rests. A reference that leads to no
 * object skips its part.
 */
#include "app/demo_director.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/video/video_player.hpp"

namespace kiblo {

std::shared_ptr<engine::Sprite> DemoDirector::Frame(size_t i) {
  if (frames_.size() < kibloFrames.size()) frames_.resize(kibloFrames.size());
  if (i >= frames_.size()) return nullptr;
  if (!frames_[i]) frames_[i] = context().resources().LoadSprite(kibloFrames[i]);
  return frames_[i];
}

void DemoDirector::Start() {
  if (auto* t = title.get()) {
    t->transform().SetLocalScale({0.6f, 0.6f, 1});
    engine::ScaleTo(*t, 1.0f, 0.8).SetEase(engine::Ease::OutBack);
  }
  if (animateAlways) cycle_started_ = context().time().time();
  if (auto* v = video.get()) {
    v->loopPointReached.Add([panel = screen](engine::VideoPlayer&) {
      if (auto* s = panel.get()) s->SetActive(false);
    });
  }
}

void DemoDirector::TapEgg() {
  if (auto* s = eggSound.get()) s->Play();
  if (auto* p = sparkles.get()) p->Play();
  if (auto* e = egg.get()) {
    // Back to full size first, so a quick second tap does not bounce from a half-grown egg.
    e->transform().SetLocalScale({1, 1, 1});
    engine::ScaleTo(*e, 1.15f, 0.12).SetLoops(2, engine::LoopType::Yoyo);
  }
  // A tap during a running cycle does not restart it.
  if (cycle_started_ < 0) cycle_started_ = context().time().time();
}

void DemoDirector::PlayVideo() {
  engine::VideoPlayer* v = video.get();
  engine::SceneObject* s = screen.get();
  if (!v || !s) return;
  s->SetActive(true);
  v->Play();
}

void DemoDirector::Update() {
  // The panel shows the video's own texture once the player has one.
  if (auto* v = video.get(); v && screenImage && v->texture() && screenImage->texture != v->texture())
  {
    screenImage->texture = v->texture();
    screenImage->color = engine::Color::White();
  }
  engine::Image* k = kiblo.get();
  if (!k || cycle_started_ < 0 || kibloFrames.empty()) return;
  // At 16 frames per second, 0.5 s gives step 8. With 12 frames, step 12 comes at 0.75 s and
  // either ends the single cycle on frame 0 or wraps round to it.
  auto step = static_cast<size_t>((context().time().time() - cycle_started_) * kFramesPerSecond);
  if (!animateAlways && step >= kibloFrames.size()) {
    cycle_started_ = -1;
    step = 0;
  }
  step %= kibloFrames.size();
  // Touches the sprite only on a new step or when there is none; a failed load keeps the last
  // picture.
  if (step != shown_ || !k->sprite) {
    shown_ = step;
    if (auto f = Frame(step)) k->sprite = f;
  }
}

}  // namespace kiblo
