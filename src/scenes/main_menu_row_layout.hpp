#pragma once
#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"

// Lays the active children of a scroll view's content out in one row, left to right, and
// sizes the content to them. A row that fits its viewport (the parent) is centred in it;
// a longer one starts at the left edge so it can be scrolled.
class MainMenuRowLayout : public engine::Component {
 public:
  engine::Vec2 cellSize{260, 330};
  float spacing = 40;
  float padding = 60;  // before the first and after the last cell

  // Arranges the row now.
  void Arrange();

  void OnEnable() override;
  void LateUpdate() override;

 private:
  int laid_out_ = -1;   // children arranged last time
  bool centred_ = false;
};
