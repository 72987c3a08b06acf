/*
 * Loads an icon row's authored icons and links, two lists that the row pairs by position.
 */
#include "ads/zubo/zubo_ads_icon_manager_record.hpp"

#include "engine/store/record_reader.hpp"

namespace Orvik::Ads::CrossPromo {

void ZuboAdsIconManagerRecord::Read(engine::RecordReader& reader) {
  defaultIcons = reader.GetSpriteList("defaultIcons");
  defaultLink = reader.GetStringList("defaultLink");
}

}  // namespace Orvik::Ads::CrossPromo
