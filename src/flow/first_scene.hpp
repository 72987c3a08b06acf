#pragma once
#include "engine/scene/component.hpp"

// The game's own minimal loader in the first scene: opens "MainMenu" on its first frame.
class FirstScene : public engine::Component {
 public:
  void Start() override;
};
