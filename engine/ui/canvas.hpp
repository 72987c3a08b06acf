#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/screen_mapping.hpp"

namespace engine {

class Camera;

// The root of a tree of UI, drawn in screen space through a camera. It keeps itself fitted
// to the screen (the canvas scaler): its rectangle is always 1920 x 1080 canvas units, pivot
// at its centre, placed at the camera's position and scaled so that it fills the screen with
// its aspect kept (letterboxed or pillarboxed; see ScreenMapping). Its children therefore lay
// out in canvas units, and their world positions are real world units: on a 16:9 screen
// 108 canvas units are 1 world unit. A canvas below another canvas is part of that one and
// fits nothing itself.
//
// Canvases draw by sortingOrder, then hierarchy order; inside a canvas, parents draw before
// children and siblings in order.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  // The camera it draws through; empty: the main camera.
  Ref<Camera> worldCamera;

  ScreenMapping mapping() const;
  // No canvas above it.
  bool isRootCanvas() const;
  // Fits a root canvas to the screen now (also done when it wakes and every frame).
  void Refresh();
  // The outermost canvas on the object or its ancestors, or null.
  static Canvas* RootCanvasOf(const SceneObject& object);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace engine
