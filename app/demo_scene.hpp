#pragma once
#include <string>

namespace engine {
class App;
}

namespace kiblo {

// An engine demo scene that exercises the backends until the game's own scenes exist:
// sprites, text, a tween, a sound on tap, particles, a video. Kiblo's idle cycle runs for
// ever when the environment has KIBLO_DEMO_ANIMATE=1.
class DemoScene {
 public:
  static constexpr const char* kName = "Demo";
  static void Register(engine::App& app);
};

}  // namespace kiblo
