#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class SceneObject;
}

// Lays the active children of its object (the album page's cells) out in rows of
// `numberOfItemInRow`, by anchors: each column's centre is a fraction of the grid's width,
// the columns running symmetrically from anchorsLeft to 1 - anchorsLeft, and a short last
// row centred with the same spacing when isAlignmentCenter is set. The grid spans its
// parent's width along its top edge and its height becomes that of all rows plus the top
// and bottom space. Inactive children take no place.
class GridControlSize : public engine::Component {
 public:
  // --- editor-set -----------------------------------------------------------------------
  int numberOfItemInRow = 3;  // 1 or more
  float spaceOfRow = 0;       // vertical gap between rows
  float marginAnchor = 0;     // extra left margin, in fractions of the width
  int topDistance = 0;
  int botDistance = 0;
  float heightItem = 100;
  float widthItem = 100;
  // The canvas, whose width the grid's width derives from (set by the page).
  engine::Ref<engine::SceneObject> mainParent;
  bool isConstWidth = false;   // true: the width is widthOfContent
  float widthOfContent = 0;    // false: the canvas width minus widthOfContent
  bool isAlignmentCenter = true;

  // --- computed -------------------------------------------------------------------------
  float realWidth = 0;
  float anchorsLeft = 0;
  float anchorsLeftLastRow = 0;
  float anchorsSpace = 0;
  int lastRow = 0;

  // Lays out every active child in order; with none the grid's size becomes (0, 0).
  void ResetAllItems();
  // Places `cell` as the k-th laid-out cell (k from 0) and grows the grid to hold its row.
  void SetAnchors(engine::SceneObject& cell, int k);

  // Spans the parent's width along its top edge.
  void Start() override;
};
