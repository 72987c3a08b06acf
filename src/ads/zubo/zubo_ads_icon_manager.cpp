/*
 * Builds and rebuilds a row of promo icons cloned from one template. Start subscribes to the ad
 * inventory and fills the row; the inventory's notification runs the same fill again. Each fill
 * empties itemIcons first, then adds authored icons at once or server icons through the delayed
 * pendingFill_. OnDestroy has to stop that delay and end the subscription.
 */
#include "ads/zubo/zubo_ads_icon_manager.hpp"

#include "ads/ads_manager.hpp"
#include "ads/zubo/item_icon_cross_promo.hpp"
#include "ads/zubo/zubo_ads_manager.hpp"
#include "common/tween_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/scene/world.hpp"

namespace Orvik::Ads::CrossPromo {

ZuboAdsManager* ZuboAdsIconManager::Inventory() {
  AdsManager* ads = AdsManager::Instance();
  return ads ? ads->ZuboAdsControl() : nullptr;
}

void ZuboAdsIconManager::Start() {
  itemIcons.clear();
  if (ZuboAdsManager* inventory = Inventory()) {
    inventory->UpdateAdsAssets().Add(this, &ZuboAdsIconManager::InitListIcons);
    // Remembered so that OnDestroy unsubscribes from this same inventory, even if the facade no
    // longer returns it.
    subscribedTo_ = inventory;
  }
  InitListIcons();
}

void ZuboAdsIconManager::OnDestroy() {
  pendingFill_.Kill();
  if (ZuboAdsManager* inventory = subscribedTo_.get())
    inventory->UpdateAdsAssets().Remove(this, &ZuboAdsIconManager::InitListIcons);
  subscribedTo_.reset();
}

void ZuboAdsIconManager::InitListIcons() {
  for (auto& item : itemIcons)
    if (ItemIconCrossPromo* icon = item.get()) world().DestroyImmediate(&icon->object());
  itemIcons.clear();
  // A fill still waiting belongs to the row just cleared.
  pendingFill_.Kill();

  ZuboAdsManager* inventory = Inventory();
  if (!inventory || !inventory->IsAdsAssetsAble()) {
    // The shorter list sets the count: four icons with three links give three icons.
    // MaxServerIcons does not limit this set.
    for (size_t i = 0; i < defaultIcons.size() && i < defaultLink.size(); ++i) AddIcon(defaultIcons[i], defaultLink[i]);
    return;
  }
  // This copies the list, so the delayed fill keeps its ads alive by itself.
  auto ads = inventory->ListAdAssets();
  engine::Ref<ZuboAdsIconManager> self(this);
  pendingFill_ = Common::TweenManager::Instance().TweenDelay(
      0.1,
      [self, ads] {
        ZuboAdsIconManager* row = self.get();
        if (!row) return;
        for (const auto& ad : ads) {
          // The limit counts icons made, not ads visited, so a null ad or a failed clone uses up
          // no place.
          if (row->itemIcons.size() >= MaxServerIcons) break;
          if (ad) row->AddIcon(ad->Icon(), ad->UrlGame());
        }
      },
      true);
  pendingFill_.SetTarget(this);
}

void ZuboAdsIconManager::AddIcon(std::shared_ptr<engine::Sprite> sprite, std::string url) {
  engine::SceneObject* clone = context().templates().Instantiate(itemPre, contentIcons.get());
  if (!clone) {
    context().log().Error("ZuboAdsIconManager: no template \"" + itemPre + "\"; the icon is left out");
    return;
  }
  clone->SetName("Icon " + std::to_string(itemIcons.size() + 1));
  auto* item = clone->GetComponent<ItemIconCrossPromo>();
  if (!item) {
    context().log().Error("ZuboAdsIconManager: the template \"" + itemPre + "\" has no ItemIconCrossPromo");
    world().DestroyImmediate(clone);
    return;
  }
  item->InitializeItem(std::move(sprite), std::move(url));
  // Added only on success, so a failed clone leaves no gap in the numbering.
  itemIcons.emplace_back(item);
}

}  // namespace Orvik::Ads::CrossPromo
