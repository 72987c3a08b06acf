/*
 * Turns the number of active children and a width into anchor fractions and offsets for a grid.
 * ResetAllItems computes the shared margin, spacing and last-row values, then passes the active
 * children in order to SetAnchors, which reads those values and so needs that pass first. Run it
 * again after a child is added, hidden or shown.
 */
#include "collection/grid_control_size.hpp"

#include <algorithm>

#include "engine/scene/scene_object.hpp"

void GridControlSize::Start() {
  if (auto* rect = object().rectTransform()) rect->SetAnchors({0, 1}, {1, 1});
}

void GridControlSize::ResetAllItems() {
  const int n = std::max(1, numberOfItemInRow);
  if (isConstWidth) {
    realWidth = widthOfContent;
  } else {
    auto* canvas = mainParent ? mainParent->rectTransform() : nullptr;
    realWidth = (canvas ? canvas->size().x : 0) - widthOfContent;
  }
  if (n < 2) {
    anchorsLeft = 0.5f;
    anchorsSpace = 0;
  } else {
    // With width 900, items 300 wide, no extra margin and n = 3, left is 1/6 and spacing (1 - 2/6)
    // / 2 = 1/3: centres at 1/6, 1/2 and 5/6. A width of 0 or less gives 0.5 and no spacing, so
    // the columns coincide in the middle.
    anchorsLeft = realWidth > 0 ? widthItem * 0.5f / realWidth + marginAnchor : 0.5f;
    anchorsSpace = (1 - 2 * anchorsLeft) / static_cast<float>(n - 1);
  }

  int active = 0;
  for (size_t i = 0; i < object().childCount(); ++i) active += object().child(i)->activeSelf() ? 1 : 0;
  auto* rect = object().rectTransform();
  if (active == 0) {
    if (rect) rect->SetSizeDelta({0, 0});
    return;
  }
  // Subtracting 1 keeps a full row from opening another: in threes, 6 cells give lastRow 1 and 8
  // give lastRow 2, holding two.
  lastRow = (active - 1) / n;
  const int inLastRow = active % n == 0 ? n : active % n;
  anchorsLeftLastRow = inLastRow < 2 ? 0.5f : 0.5f - anchorsSpace * static_cast<float>(inLastRow - 1) * 0.5f;

  int k = 0;
  for (size_t i = 0; i < object().childCount(); ++i) {
    engine::SceneObject* cell = object().child(i);
    if (cell->activeSelf()) SetAnchors(*cell, k++);
  }
}

void GridControlSize::SetAnchors(engine::SceneObject& cell, int k) {
  const int n = std::max(1, numberOfItemInRow);
  const int row = k / n;
  const int column = k % n;
  // Set again for each cell; as k rises, the last one leaves the full height.
  if (auto* rect = object().rectTransform())
    rect->SetSizeDelta({0, (spaceOfRow + heightItem) * static_cast<float>(row + 1) - spaceOfRow +
                               static_cast<float>(topDistance) + static_cast<float>(botDistance)});
  const float base = isAlignmentCenter && row == lastRow ? anchorsLeftLastRow : anchorsLeft;
  const float x = anchorsSpace * static_cast<float>(column) + base;
  auto* cellRect = cell.rectTransform();
  if (!cellRect) return;
  cellRect->SetAnchors({x, 1}, {x, 1});
  cellRect->SetAnchoredPosition(
      {0, -heightItem * 0.5f - (heightItem + spaceOfRow) * static_cast<float>(row) - static_cast<float>(topDistance)});
}
