#pragma once
#include "engine/math/affine.hpp"
#include "engine/math/vec.hpp"
#include "engine/ui/screen_mapping.hpp"

namespace engine {

class SceneObject;
struct DrawItem;

// What the draw-list walk knows about the node being drawn, handed to each drawing component.
struct DrawContext {
  const ScreenMapping* mapping = nullptr;
  const SceneObject* object = nullptr;
  Affine toWorld;     // the node's local space to world units
  Rect rect;          // the node's rectangle in local space (empty without a rectangle)
  float groupAlpha = 1;  // product of the canvas groups' alphas above and on the node
  int sortingOrder = 0;

  // Sets the item's corners, dest, angle and flips for a rectangle of the node's local space.
  void Place(DrawItem& item, Rect local) const;
};

}  // namespace engine
