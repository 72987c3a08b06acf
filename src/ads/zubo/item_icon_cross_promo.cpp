/*
 * Shows an icon, passes its address to CrossPromoLink on a tap, and reports shows and taps to
 * GAManager.
 */
#include "ads/zubo/item_icon_cross_promo.hpp"

#include "ads/zubo/cross_promo_link.hpp"
#include "analytics/ga_manager.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace Orvik::Ads::CrossPromo {

using Orvik::FirebaseLib::FA::GAManager;

void ItemIconCrossPromo::InitializeItem(std::shared_ptr<engine::Sprite> icon_, std::string url_) {
  if (icon) icon->sprite = std::move(icon_);
  url = std::move(url_);
}

void ItemIconCrossPromo::OnEnable() { GAManager::Instance().TrackShowIcons(); }

void ItemIconCrossPromo::Start() {
  // Wired here rather than in InitializeItem, which can therefore be called again without adding a
  // second listener.
  if (btn) btn->onClick.Add(this, &ItemIconCrossPromo::OnTap);
}

void ItemIconCrossPromo::OnTap() {
  CrossPromoLink::FollowPastGate(*this, url);
  // Reported without looking at the gate's outcome.
  GAManager::Instance().TrackClickIcons();
}

}  // namespace Orvik::Ads::CrossPromo
