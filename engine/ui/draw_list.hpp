#pragma once
#include <vector>

#include "engine/ui/draw_item.hpp"

namespace engine {

class SceneObject;
class World;

// Everything to draw this frame, back to front, fully resolved (see DrawItem): what a
// renderer consumes.
//
// Order: layers by sort order, lowest first. A layer is a root canvas (its sortingOrder), a
// world sprite renderer or a particle effect outside canvases (their sortingOrder). At equal
// orders world sprites and effects come before canvases, then hierarchy order decides. Inside
// a canvas, depth first: an object's own graphic, then its particles, then its children in
// sibling order. Inactive objects and disabled components draw nothing; transparent items are
// kept (a backend may skip them).
//
// Colours carry the alpha of every canvas group above (groups multiply; one with
// ignoreParentGroups starts afresh) and a button's state tint.
class DrawList {
 public:
  std::vector<DrawItem> items;

  static DrawList Build(World& world);

  // The first item of an object, or null.
  const DrawItem* Find(const SceneObject& object) const;
  // Index of an object's first item in drawing order, or -1.
  int IndexOf(const SceneObject& object) const;
};

}  // namespace engine
