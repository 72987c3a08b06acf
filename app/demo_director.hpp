#pragma once
#include <memory>
#include <vector>

#include "engine/image/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class AudioSource;
class Image;
class ParticleEffect;
class RawImage;
class VideoPlayer;
}  // namespace engine

namespace kiblo {

// What the demo scene does: the title grows in, a tap on the egg plays a sound, bounces the
// egg, bursts sparkles and plays Kiblo's idle cycle once; the play button shows the intro
// video in a panel until it ends. With `animateAlways` Kiblo's cycle runs for ever at
// 16 frames per second. Nothing moves otherwise, so an idle demo draws nothing.
class DemoDirector : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> title, egg;
  engine::Ref<engine::AudioSource> eggSound;
  engine::Ref<engine::ParticleEffect> sparkles;
  engine::Ref<engine::Image> kiblo;
  engine::Ref<engine::SceneObject> screen;
  engine::Ref<engine::RawImage> screenImage;
  engine::Ref<engine::VideoPlayer> video;
  // Kiblo's frames by path; loaded on first use.
  std::vector<std::string> kibloFrames;
  bool animateAlways = false;
  static constexpr double kFramesPerSecond = 16;

  void TapEgg();
  void PlayVideo();

  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<engine::Sprite> Frame(size_t i);

  std::vector<std::shared_ptr<engine::Sprite>> frames_;
  double cycle_started_ = -1;  // game time Kiblo's cycle began, -1 when resting
  size_t shown_ = 0;
};

}  // namespace kiblo
