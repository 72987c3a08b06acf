/*
 * Places a content object's active children at equal steps, then sizes the content from the number
 * placed. It runs on enable and again in LateUpdate once the child count differs from the last one
 * seen, so added children need no call.
 */
#include "scenes/main_menu_row_layout.hpp"

#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"

void MainMenuRowLayout::OnEnable() { Arrange(); }

void MainMenuRowLayout::LateUpdate() {
  // The count includes inactive children, so showing or hiding one does not trigger a new layout;
  // call Arrange after that.
  if (static_cast<int>(object().childCount()) != laid_out_) Arrange();
}

void MainMenuRowLayout::Arrange() {
  engine::RectTransform* content = object().rectTransform();
  if (!content) return;
  int cells = 0;
  for (size_t i = 0; i < object().childCount(); ++i) {
    engine::SceneObject* child = object().child(i);
    if (!child->activeSelf()) continue;
    engine::RectTransform& rect = child->rectTransform() ? *child->rectTransform() : child->AddRectTransform();
    rect.Place({0, 0.5f}, {padding + static_cast<float>(cells) * (cellSize.x + spacing), 0}, cellSize);
    ++cells;
  }
  laid_out_ = static_cast<int>(object().childCount());

  // Three default cells give 2 * 60 + 3 * 260 + 2 * 40 = 980.
  float width = 2 * padding + static_cast<float>(cells) * cellSize.x + static_cast<float>(cells > 0 ? cells - 1 : 0) * spacing;
  float viewWidth = 0;
  if (auto* parent = object().parent(); parent && parent->rectTransform()) viewWidth = parent->rectTransform()->size().x;
  bool centre = width <= viewWidth;
  // A long row keeps where it was scrolled to, unless it just stopped fitting.
  float x = centre || centre != centred_ ? 0 : content->anchoredPosition().x;
  centred_ = centre;
  engine::Vec2 anchor = centre ? engine::Vec2{0.5f, 0.5f} : engine::Vec2{0, 0.5f};
  content->Place(anchor, {x, 0}, {width, cellSize.y});
}
