#pragma once
#include <memory>
#include <string>

#include "engine/math/vec.hpp"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
class World;
struct Sprite;
}  // namespace engine

namespace Orvik::Ads {
class AdsFormatBase;
}

// Builders shared by the in-house ad screen templates (zubo_ads_templates.hpp).

// Where each part of a screen goes; the portrait layout stacks the creative above the game.
struct ZuboAdsLayout {
  bool portrait = false;
  engine::Vec2 creativeAnchor, creativePosition, creativeSize;  // the banner / video frame
  engine::Vec2 gameAnchor;  // anchor (and pivot) of the icon, the name and the install button
  engine::Vec2 iconPosition, iconSize, namePosition, nameSize, installPosition, installSize;
  static ZuboAdsLayout For(bool portrait);
};

// The hidden root: a rectangle, a canvas over the game's screens and an opaque backdrop
// that takes every tap meant for the game below.
engine::SceneObject& ZuboAdsScreenRoot(engine::World& world, engine::SceneObject* parent, const std::string& name,
                                       engine::Color backdrop);
// A text label, rich text off, not catching taps.
engine::Text& ZuboAdsLabel(engine::World& world, engine::SceneObject& parent, const std::string& name,
                           const std::string& text, int fontSize, engine::Color color);
// The "Ad" tag top left.
void ZuboAdsTag(engine::World& world, engine::SceneObject& root);
// The frame around the creative, over it; returns the creative's reference area (its parent).
engine::SceneObject& ZuboAdsCreativeArea(engine::World& world, engine::SceneObject& root, const ZuboAdsLayout& layout);
// The advertised game's icon and name into `screen`, and its install button.
engine::Button& ZuboAdsGameCard(engine::World& world, engine::SceneObject& root, const ZuboAdsLayout& layout,
                                Orvik::Ads::AdsFormatBase& screen);

// The builders of the two screens.
engine::SceneObject& BuildZuboInterstitial(engine::World& world, engine::SceneObject* parent, bool portrait);
engine::SceneObject& BuildZuboVideoReward(engine::World& world, engine::SceneObject* parent, bool portrait);
