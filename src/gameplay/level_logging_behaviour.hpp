#pragma once
#include <string>

#include "engine/scene/component.hpp"

// Reports the visit of the egg screen to analytics (one level start on its first frame) and
// every egg opened in it, under the current theme's name.
class LevelLoggingBehaviour : public engine::Component {
 public:
  std::string currentTheme;  // the current theme's asset name, taken on creation

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void CountEggOpen();
};
