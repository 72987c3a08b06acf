/*
 * On waking, makes its object persistent first, then has the facade, if there is one, preload
 * under this transform.
 */
#include "ads/bootstrap.hpp"

#include "ads/ads_manager.hpp"
#include "engine/scene/scene_object.hpp"

namespace Orvik::Ads {

void Bootstrap::Awake() {
  object().MarkPersistent();
  if (auto* facade = AdsManager::Instance()) facade->Preload(transform());
}

}  // namespace Orvik::Ads
