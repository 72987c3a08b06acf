#pragma once
#include "engine/math/vec.hpp"

// Where the egg screen's parts sit, in canvas units from the canvas's centre (y up) unless
// an anchor says otherwise. Big targets for small fingers: the egg is 540 x 675, the
// buttons 220 across.
struct GameplayLayout {
  // The background, larger than the screen and standing on its bottom edge: the sun of the
  // sky pictures peeks in from a top corner, clear of the buttons there.
  static constexpr engine::Vec2 BackgroundSize{1920 * 1.35f, 1080 * 1.35f};
  static constexpr engine::Vec2 EggPosition{0, -40};
  static constexpr engine::Vec2 EggSize{540, 675};
  static constexpr engine::Vec2 BurstSize{820, 820};
  static constexpr engine::Vec2 ItemSize{560, 560};
  static constexpr engine::Vec2 ItemNamePosition{0, -370};  // below the item, in its own units
  static constexpr engine::Vec2 ItemNameSize{1100, 170};
  static constexpr int ItemNameFontSize = 110;
  static constexpr engine::Vec2 KibloPosition{-590, -130};
  static constexpr engine::Vec2 KibloSize{640, 640};
  static constexpr engine::Vec2 ButtonSize{220, 220};
  static constexpr engine::Vec2 BackButtonPosition{150, -150};   // from the top left corner
  static constexpr engine::Vec2 AlbumButtonPosition{-150, -150}; // from the top right corner
  static constexpr engine::Vec2 FaceButtonPosition{-150, -410};  // from the top right corner
  static constexpr engine::Vec2 BalloonSize{180, 270};
  static constexpr engine::Vec2 BalloonPopSize{300, 300};
  static constexpr engine::Vec2 BalloonPositions[] = {{-430, 310}, {500, 230}, {720, -210}, {430, -330}};
  static constexpr engine::Vec2 HandSize{260, 260};
  // The fingertip (0.44, 0.85 of the picture) rests on the egg's lower right.
  static constexpr engine::Vec2 HandPosition{EggPosition.x + 90, EggPosition.y - 230};
};
