#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/image/sprite.hpp"
#include "engine/store/record.hpp"

namespace Orvik::Ads::CrossPromo {

// The authored fields of an icon row (record type "ZuboAdsIconManager"): the icons and
// addresses it shows while no server ad is ready.
class ZuboAdsIconManagerRecord : public engine::Record {
 public:
  static constexpr const char* TypeName = "ZuboAdsIconManager";

  std::vector<std::shared_ptr<engine::Sprite>> defaultIcons;
  std::vector<std::string> defaultLink;

  void Read(engine::RecordReader& reader) override;
};

}  // namespace Orvik::Ads::CrossPromo
