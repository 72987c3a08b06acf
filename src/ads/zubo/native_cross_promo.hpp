#pragma once
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Orvik::Ads {
class ZuboAdsManager;
}

namespace Orvik::Ads::CrossPromo {

// A single tile with the banner of the in-house server's first ad. Until a server ad is
// showable it keeps its authored picture and address. A tap is an in-house ad click: it
// adds one to "click_zubo_ads_count", posts "ad-click" and reports "native_click", and
// past the parental gate opens the address.
class NativeCrossPromo : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Button> btn;
  std::string url;

  // Reports "native_display"; then, with a showable server ad, shows the first ad's banner
  // and takes its address. Run on every enable and on the inventory's notification.
  void InitNativeAds();

  void OnEnable() override;
  // Wires the button and subscribes to the inventory's notification.
  void Start() override;
  // Ends the subscription.
  void OnDestroy() override;

 private:
  void OnTap();

  engine::Ref<ZuboAdsManager> subscribedTo_;
};

}  // namespace Orvik::Ads::CrossPromo
