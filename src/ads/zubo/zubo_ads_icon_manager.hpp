#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class SceneObject;
struct Sprite;
}  // namespace engine

namespace Orvik::Ads {
class ZuboAdsManager;
}

namespace Orvik::Ads::CrossPromo {

class ItemIconCrossPromo;

// A row of up to three game icons from the in-house server's ads, or the authored icons and
// links while no server ad is ready. It follows the inventory of the ads facade: when the
// first server ad becomes showable, the row is rebuilt with the server's icons.
class ZuboAdsIconManager : public engine::Component {
 public:
  static constexpr size_t MaxServerIcons = 3;

  // The template one icon is cloned from (its top object carries an ItemIconCrossPromo).
  std::string itemPre = "Cross promo icon";
  // Parent of the icons (the row).
  engine::Ref<engine::SceneObject> contentIcons;
  // The authored icons and their addresses, same order; only indices both have are used.
  std::vector<std::shared_ptr<engine::Sprite>> defaultIcons;
  std::vector<std::string> defaultLink;
  // The icons made by this row.
  std::vector<engine::Ref<ItemIconCrossPromo>> itemIcons;

  // Destroys the row's icons at once, then fills it: with the authored set while the
  // inventory has no showable server ad, otherwise 0.1 s later (real time) with the first
  // three ads of its list in order, complete or not (an icon not yet arrived is empty).
  // Icons are named "Icon 1", "Icon 2", ... by position.
  void InitListIcons();

  // Subscribes to the inventory's notification and fills the row once.
  void Start() override;
  // Ends the subscription.
  void OnDestroy() override;

 private:
  static ZuboAdsManager* Inventory();
  void AddIcon(std::shared_ptr<engine::Sprite> sprite, std::string url);

  engine::Ref<ZuboAdsManager> subscribedTo_;
  engine::Tween pendingFill_;
};

}  // namespace Orvik::Ads::CrossPromo
