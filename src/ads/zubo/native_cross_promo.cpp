/*
 * Keeps one tile in step with the first entry of the server's ad list. InitNativeAds copies that
 * entry's banner and address, and OnTap follows whichever address was taken last. Start subscribes
 * to the inventory and OnDestroy unsubscribes from that same one.
 */
#include "ads/zubo/native_cross_promo.hpp"

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "ads/zubo/cross_promo_link.hpp"
#include "ads/zubo/zubo_ads_manager.hpp"
#include "ads/zubo/zubo_ads_networking.hpp"
#include "analytics/ga_manager.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace Orvik::Ads::CrossPromo {

using Orvik::FirebaseLib::FA::GAManager;

namespace {
// Null when there is no AdsManager, so callers check the result.
ZuboAdsManager* Inventory() {
  AdsManager* ads = AdsManager::Instance();
  return ads ? ads->ZuboAdsControl() : nullptr;
}
}  // namespace

void NativeCrossPromo::OnEnable() { InitNativeAds(); }

void NativeCrossPromo::Start() {
  if (btn) btn->onClick.Add(this, &NativeCrossPromo::OnTap);
  if (ZuboAdsManager* inventory = Inventory()) {
    inventory->UpdateAdsAssets().Add(this, &NativeCrossPromo::InitNativeAds);
    // Kept so that OnDestroy removes the listener from this very inventory, whatever Inventory()
    // returns by then.
    subscribedTo_ = inventory;
  }
}

void NativeCrossPromo::OnDestroy() {
  if (ZuboAdsManager* inventory = subscribedTo_.get())
    inventory->UpdateAdsAssets().Remove(this, &NativeCrossPromo::InitNativeAds);
  subscribedTo_.reset();
}

void NativeCrossPromo::InitNativeAds() {
  // Reported before the checks, so a tile that keeps its authored picture counts as a display too.
  GAManager::Instance().TrackShowNative();
  ZuboAdsManager* inventory = Inventory();
  if (!inventory || !inventory->IsAdsAssetsAble() || inventory->ListAdAssets().empty()) return;
  const auto& first = inventory->ListAdAssets().front();
  if (!first) return;
  if (icon) icon->sprite = first->Banner();
  url = first->UrlGame();
}

void NativeCrossPromo::OnTap() {
  CrossPromoLink::FollowPastGate(*this, url);
  // The tile shows a server ad, so a tap counts as an in-house ad click, as on the ad screens.
  auto& prefs = context().prefs();
  // A missing key reads as 0, so the first tap stores 1.
  prefs.SetInt(ConstValue::ClickZuboAdCountKey, prefs.GetInt(ConstValue::ClickZuboAdCountKey, 0) + 1);
  prefs.Save();
  ZuboAdsNetworking::PostData(ConstValue::AdClick, nullptr);
  GAManager::Instance().TrackClickNative();
}

}  // namespace Orvik::Ads::CrossPromo
