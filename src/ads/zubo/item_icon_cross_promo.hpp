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

// One game icon of a cross-promotion row. Each time it is enabled it reports a show
// ("icons_display"); a tap reports "icons_click" and, past the parental gate, opens its address. Icon taps are not
// in-house ad clicks: nothing is posted to the in-house server and no click is counted.
class ItemIconCrossPromo : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Button> btn;
  std::string url;

  // Shows `icon_` (none: an empty icon) and remembers `url_`, opened on a tap.
  void InitializeItem(std::shared_ptr<engine::Sprite> icon_, std::string url_);

  void OnEnable() override;
  void Start() override;

 private:
  void OnTap();
};

}  // namespace Orvik::Ads::CrossPromo
