/*
 * Shows and hides the popup by switching its whole object on and off.
 */
#include "ads/zubo/stop_reward_ads_popup.hpp"

#include "engine/scene/scene_object.hpp"

namespace Orvik::Ads {

void StopRewardAdsPopup::OpenPopup() { object().SetActive(true); }

void StopRewardAdsPopup::ClosePopUp() { object().SetActive(false); }

}  // namespace Orvik::Ads
