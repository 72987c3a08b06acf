#pragma once
#include "engine/testing/test_app.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace ui_scene {

using engine::SceneObject;
using engine::Vec2;

inline SceneObject& MakeCanvas(engine::TestApp& t, const char* name = "Canvas", int order = 0) {
  auto& o = t.world().CreateObject(name);
  o.AddRectTransform();
  o.AddComponent<engine::Canvas>().sortingOrder = order;
  return o;
}

// A box of `size` canvas units centred at `centre`, given from the canvas's top-left corner
// with y down, under a canvas (or any parent as big as the canvas).
inline SceneObject& MakeBox(SceneObject& parent, const char* name, Vec2 centre, Vec2 size) {
  auto& o = parent.CreateChild(name);
  o.AddRectTransform().Place({0.5f, 0.5f}, {centre.x - 960, 540 - centre.y}, size);
  return o;
}

inline engine::Image& MakeImage(SceneObject& parent, const char* name, Vec2 centre, Vec2 size) {
  return MakeBox(parent, name, centre, size).AddComponent<engine::Image>();
}

}  // namespace ui_scene
