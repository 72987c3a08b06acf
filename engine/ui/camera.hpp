#pragma once
#include "engine/scene/component.hpp"
#include "engine/ui/screen_mapping.hpp"

namespace engine {

class EngineContext;

// An orthographic camera looking at its object's position: the screen's height spans
// 2 x orthographicSize world units. The first running camera is the main one.
class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor = Color::Black();

  // The mapping for the host's current screen size and this camera.
  ScreenMapping mapping() const;
  // The main camera's mapping, or that of a default camera (size 5, at the origin) when the
  // world has none.
  static ScreenMapping MainMapping(const EngineContext& context);
  static Camera* Main(const EngineContext& context);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
