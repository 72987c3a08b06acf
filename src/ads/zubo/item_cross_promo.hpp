#pragma once
#include <memory>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Button;
class Image;
struct Sprite;
}  // namespace engine

namespace Orvik::Ads::CrossPromo {

// One entry of a fixed cross-promotion row: another game of the studio, known by its
// package identifier (the name of its icon sprite). A tap, past the parental gate, starts
// that game when it is installed (on the desktop: a desktop entry "<package>.desktop" is
// found) and opens its store page otherwise.
class ItemCrossPromo : public engine::Component {
 public:
  // The store's web details page of a package ({0}: the package identifier).
  static constexpr const char* PlayStoreUrl = "https://play.google.com/store/apps/details?id={0}";

  engine::Ref<engine::Button> buttonIcon;
  engine::Ref<engine::Image> icon;
  std::string packageName;

  // Shows `img`, takes its sprite name as the package, and makes the button's only
  // listener the tap.
  void InitItem(std::shared_ptr<engine::Sprite> img);

  // The store page of `package`; empty when it is no package identifier (letters, digits,
  // '_' and '.', as the stores allow), which then opens nothing.
  static std::string StorePage(const std::string& package);

 private:
  void OnTap();
};

}  // namespace Orvik::Ads::CrossPromo
