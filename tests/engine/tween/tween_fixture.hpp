#pragma once
#include <string>
#include <vector>

#include "engine/testing/test_app.hpp"
#include "engine/tween/tween_runner.hpp"

// A headless app at 60 frames per second with a float property to tween.
struct TweenFixture : ::testing::Test {
  std::vector<std::string> events;  // outlives the app
  engine::TestApp t;
  engine::TweenRunner& tweens = t.app().tweens();
  float value = 0;

  engine::Tween ValueTo(float to, double duration, engine::Object* target = nullptr) {
    return tweens.To<float>([this] { return value; }, [this](float v) { value = v; }, to, duration, target);
  }
  // Pushes `name` into events when run.
  std::function<void()> Mark(std::string name) {
    return [this, name] { events.push_back(name); };
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) t.Step(1.0 / 60.0);
  }
};
