/*
 * Checks a grid layout that places cells across by anchor fractions of the parent's width and down
 * by offsets from its top edge. Grid builds the scene, sets the layout's fields and lays it out
 * once, and the tests compare the result with positions worked out from the constants. A test that
 * changes a field afterwards has to call ResetAllItems() again before it reads anything.
 */
#include <gtest/gtest.h>

#include <vector>

#include "collection/grid_control_size.hpp"
#include "engine/app/app.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/testing/test_app.hpp"

namespace {

constexpr float kWidth = 1200, kCell = 200, kGap = 30;
constexpr int kTop = 20, kBottom = 40;

// A grid of `cells` children (those listed in `inactive` switched off) under a parent of
// the canvas's width, laid out once.
struct Grid {
  engine::TestApp t;
  GridControlSize* grid = nullptr;
  std::vector<engine::SceneObject*> cells;

  // The fields, the cells and their active state are all set before ResetAllItems(), because the
  // layout is worked out from them at that moment.
  Grid(int perRow, int count, std::vector<int> inactive = {}) {
    auto& canvas = t.world().CreateObject("Canvas");
    canvas.AddRectTransform().SetSizeDelta({kWidth, 1080});
    auto& container = t.world().CreateObject("Items", &canvas);
    container.AddRectTransform();
    grid = &container.AddComponent<GridControlSize>();
    grid->numberOfItemInRow = perRow;
    grid->spaceOfRow = kGap;
    grid->topDistance = kTop;
    grid->botDistance = kBottom;
    grid->heightItem = kCell;
    grid->widthItem = kCell;
    grid->mainParent = &canvas;
    for (int i = 0; i < count; ++i) {
      auto& cell = t.world().CreateObject("Cell " + std::to_string(i), &container);
      cell.AddRectTransform();
      cells.push_back(&cell);
    }
    for (int i : inactive) cells[static_cast<size_t>(i)]->SetActive(false);
    t.Step();
    grid->ResetAllItems();
  }
  // A fraction of the parent's width from 0 to 1, not a distance. Y below is an offset and grows
  // more negative further down.
  float X(int cell) const { return cells[static_cast<size_t>(cell)]->rectTransform()->anchorMin().x; }
  float Y(int cell) const { return cells[static_cast<size_t>(cell)]->rectTransform()->anchoredPosition().y; }
  float Height() const { return grid->object().rectTransform()->sizeDelta().y; }
};

// Centre of a row counted from 0: half a cell, the full rows above it and the top distance. Rows
// 0, 1 and 2 lie at -120, -350 and -580.
float RowY(int row) { return -kCell * 0.5f - (kCell + kGap) * static_cast<float>(row) - kTop; }

TEST(GridControlSize, SpansItsParentsTopEdge) {
  Grid g(3, 1);
  auto* rect = g.grid->object().rectTransform();
  // Both anchors on the top edge with no extra width make the grid exactly as wide as its parent.
  EXPECT_EQ(rect->anchorMin(), (engine::Vec2{0, 1}));
  EXPECT_EQ(rect->anchorMax(), (engine::Vec2{1, 1}));
  EXPECT_EQ(rect->sizeDelta().x, 0);
}

TEST(GridControlSize, SevenCellsThreeToARowCentreTheLastOne) {
  Grid g(3, 7);
  // Half a cell is 100 of 1200, so left is about 0.083 and the two gaps are about 0.417 each. The
  // columns stand at about 0.083, 0.5 and 0.917, which keeps the outer cells inside the edges.
  const float left = kCell * 0.5f / kWidth;
  const float space = (1 - 2 * left) / 2;
  EXPECT_FLOAT_EQ(g.grid->anchorsLeft, left);
  EXPECT_FLOAT_EQ(g.grid->anchorsSpace, space);
  // Counted from 0, so seven cells in rows of three end in row 2.
  EXPECT_EQ(g.grid->lastRow, 2);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(g.X(k), left + space * static_cast<float>(k % 3));
    EXPECT_FLOAT_EQ(g.Y(k), RowY(k / 3));
    // Equal anchors pin the cell to a point, so it keeps its own size instead of stretching with
    // the grid.
    EXPECT_EQ(g.cells[static_cast<size_t>(k)]->rectTransform()->anchorMax(),
              g.cells[static_cast<size_t>(k)]->rectTransform()->anchorMin());
  }
  EXPECT_FLOAT_EQ(g.X(6), 0.5f);
  EXPECT_FLOAT_EQ(g.Y(6), RowY(2));
  // 600 for the cells, 60 for the two gaps and 60 for top and bottom give 720.
  EXPECT_FLOAT_EQ(g.Height(), 3 * kCell + 2 * kGap + kTop + kBottom);
}

TEST(GridControlSize, TableOfRows) {
  struct Case {
    const char* what;
    int perRow, count;
    std::vector<int> inactive;
    std::vector<float> xs;  // of the active cells, in order
    int rows;
  };
  const float left = kCell * 0.5f / kWidth, mid = 0.5f, right = 1 - left;
  // In the last case two cells remain. They keep the column spacing of about 0.417 and sit half of
  // it either side of the middle, at about 0.292 and 0.708.
  const std::vector<Case> cases = {
      {"six cells fill two rows", 3, 6, {}, {left, mid, right, left, mid, right}, 2},
      {"one to a row, all centred", 1, 3, {}, {0.5f, 0.5f, 0.5f}, 3},
      {"an inactive cell takes no place", 3, 5, {1}, {left, mid, right, 0.5f}, 2},
      {"two in the last row, centred with the same spacing", 3, 5, {}, {left, mid, right, 0.5f - (mid - left) * 0.5f, 0.5f + (mid - left) * 0.5f}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grid g(c.perRow, c.count, c.inactive);
    // Counts active cells only, so it serves both as the index into xs and as the place that
    // decides the row.
    size_t laid = 0;
    for (int i = 0; i < c.count; ++i) {
      if (!g.cells[static_cast<size_t>(i)]->activeSelf()) continue;
      ASSERT_LT(laid, c.xs.size());
      EXPECT_NEAR(g.X(i), c.xs[laid], 1e-5f) << "cell " << i;
      EXPECT_FLOAT_EQ(g.Y(i), RowY(static_cast<int>(laid) / c.perRow)) << "cell " << i;
      ++laid;
    }
    EXPECT_EQ(laid, c.xs.size());
    // Each row brings one gap and the last one is taken off again: two rows give 460 - 30 + 60 =
    // 490.
    EXPECT_FLOAT_EQ(g.Height(), static_cast<float>(c.rows) * (kCell + kGap) - kGap + kTop + kBottom);
    // A full last row starts where the other rows do. One to a row is left out because its cells
    // are centred.
    if (c.count % c.perRow == 0 && c.perRow > 1) {
      EXPECT_FLOAT_EQ(g.grid->anchorsLeftLastRow, g.grid->anchorsLeft);
    }
  }
}

TEST(GridControlSize, NoActiveCellNoSize) {
  // With every cell off, the top and bottom distances are not counted either.
  Grid g(3, 2, {0, 1});
  EXPECT_EQ(g.grid->object().rectTransform()->sizeDelta(), (engine::Vec2{0, 0}));
}

TEST(GridControlSize, WidthFromTheCanvasOrConstantWithTheMargin) {
  Grid g(3, 3);
  // Here the value is taken off the canvas's width, leaving 1000, so the left anchor is 0.1 plus
  // the margin, 0.15. With isConstWidth set, the same field is the width itself.
  g.grid->widthOfContent = 200;
  g.grid->marginAnchor = 0.05f;
  g.grid->ResetAllItems();
  EXPECT_FLOAT_EQ(g.grid->realWidth, kWidth - 200);
  EXPECT_FLOAT_EQ(g.grid->anchorsLeft, kCell * 0.5f / (kWidth - 200) + 0.05f);
  g.grid->isConstWidth = true;
  g.grid->widthOfContent = 800;
  g.grid->ResetAllItems();
  EXPECT_FLOAT_EQ(g.grid->realWidth, 800);
  EXPECT_FLOAT_EQ(g.X(2), 1 - g.grid->anchorsLeft);
}

}  // namespace
