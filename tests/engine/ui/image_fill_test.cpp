#include "engine/ui/image_fill.hpp"

#include <gtest/gtest.h>

using engine::FillMethod;
using engine::ImageFill;
using engine::Vec2;

TEST(ImageFill, CoversTheRightPartForEachMethodOriginAndTurn) {
  struct Case {
    ImageFill fill;
    Vec2 point;
    bool covered;
  };
  const Case cases[] = {
      {{FillMethod::None, 0, 0.1f, true}, {0.9f, 0.9f}, true},
      {{FillMethod::Horizontal, 0, 0.3f, true}, {0.2f, 0.5f}, true},
      {{FillMethod::Horizontal, 0, 0.3f, true}, {0.4f, 0.5f}, false},
      {{FillMethod::Horizontal, 1, 0.3f, true}, {0.8f, 0.5f}, true},
      {{FillMethod::Horizontal, 1, 0.3f, true}, {0.6f, 0.5f}, false},
      {{FillMethod::Vertical, 0, 0.5f, true}, {0.5f, 0.4f}, true},
      {{FillMethod::Vertical, 1, 0.5f, true}, {0.5f, 0.4f}, false},
      // A full turn from the bottom, clockwise: a quarter is the bottom-left quadrant.
      {{FillMethod::Radial360, 0, 0.25f, true}, {0.3f, 0.2f}, true},
      {{FillMethod::Radial360, 0, 0.25f, true}, {0.7f, 0.2f}, false},
      {{FillMethod::Radial360, 0, 0.25f, true}, {0.3f, 0.8f}, false},
      {{FillMethod::Radial360, 0, 0.25f, false}, {0.7f, 0.2f}, true},
      {{FillMethod::Radial360, 2, 0.5f, true}, {0.8f, 0.5f}, true},   // from the top: right half
      {{FillMethod::Radial360, 2, 0.5f, true}, {0.2f, 0.5f}, false},
      {{FillMethod::Radial360, 0, 1.0f, true}, {0.51f, 0.01f}, true},
      {{FillMethod::Radial360, 0, 0.0f, true}, {0.3f, 0.2f}, false},
      // A quarter fan from the bottom-left corner, clockwise from the left edge.
      {{FillMethod::Radial90, 0, 0.5f, true}, {0.2f, 0.8f}, true},
      {{FillMethod::Radial90, 0, 0.5f, true}, {0.8f, 0.2f}, false},
      {{FillMethod::Radial90, 0, 0.5f, false}, {0.8f, 0.2f}, true},
      // A half fan from the bottom edge, clockwise from the left.
      {{FillMethod::Radial180, 0, 0.5f, true}, {0.2f, 0.5f}, true},
      {{FillMethod::Radial180, 0, 0.5f, true}, {0.8f, 0.5f}, false},
      {{FillMethod::Radial180, 0, 0.5f, false}, {0.8f, 0.5f}, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].fill.Covers(cases[i].point), cases[i].covered);
  }
}
