#pragma once
#include <memory>

#include "engine/scene/component.hpp"
#include "engine/ui/animation_clip.hpp"

namespace engine {

// Plays an animation clip on its object, advancing in Update on game time (or real time).
// Play restarts the default clip from its start and writes its first values at once.
class AnimationClipPlayer : public Component {
 public:
  std::shared_ptr<const AnimationClip> clip;  // the default clip
  bool playAutomatically = false;
  bool useUnscaledTime = false;
  float speed = 1;

  void Play();
  void Play(std::shared_ptr<const AnimationClip> c);
  // Stops where it is; the values written so far stay.
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip (before wrapping).
  float time() const { return time_; }
  // Advances by dt seconds and writes the values (Update calls it).
  void Advance(float dt);

  void Awake() override;
  void Update() override;

 private:
  std::shared_ptr<const AnimationClip> playing_clip_;
  bool playing_ = false;
  float time_ = 0;
};

}  // namespace engine
