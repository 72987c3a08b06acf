/*
 * Runs the clock of a clip: Play resets the time and samples at once, then Update feeds frame time
 * to Advance, which wraps it by the clip's mode and writes the values.
 */
#include "engine/ui/animation_clip_player.hpp"

#include <cmath>

#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time/time.hpp"

namespace engine {

void AnimationClipPlayer::Play() { Play(clip); }

void AnimationClipPlayer::Play(std::shared_ptr<const AnimationClip> c) {
  // Held apart from clip, so assigning clip during playback changes nothing until the next Play.
  playing_clip_ = std::move(c);
  time_ = 0;
  playing_ = playing_clip_ != nullptr;
  if (playing_) Advance(0);
}

void AnimationClipPlayer::Stop() { playing_ = false; }

void AnimationClipPlayer::Advance(float dt) {
  if (!playing_ || !playing_clip_) return;
  const AnimationClip& c = *playing_clip_;
  time_ += dt * speed;
  float length = c.length();
  float t = time_;
  bool done = false;
  // No tracks, or no key after time 0: sampled at 0, which also keeps a zero divisor out of fmod.
  if (length <= 0) {
    t = 0;
    done = c.wrap == ClipWrap::Once;
  } else if (c.wrap == ClipWrap::Once) {
    if (t >= length) {
      t = length;
      done = true;
    }
  } else if (c.wrap == ClipWrap::Loop) {
    t = std::fmod(t, length);
  } else {
    // With length 2, a time of 3 lies in the second half of the cycle of 4 and is mirrored to 1.
    float cycle = std::fmod(t, 2 * length);
    t = cycle <= length ? cycle : 2 * length - cycle;
  }
  c.Sample(object(), t);
  if (done) playing_ = false;
}

void AnimationClipPlayer::Awake() {
  if (playAutomatically) Play();
}

void AnimationClipPlayer::Update() {
  const Time& time = context().time();
  Advance(static_cast<float>(useUnscaledTime ? time.unscaledDeltaTime() : time.deltaTime()));
}

}  // namespace engine
