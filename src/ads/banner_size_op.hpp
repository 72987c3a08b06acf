#pragma once

namespace Orvik::Ads {

// The banner sizes a settings record can ask for, by their stored numbers.
enum class BannerSizeOp {
  SmartBanner = 0,
  Banner_320x50 = 1,
  MediumRectangle_300x250 = 2,  // requests the smart banner, as SmartBanner does
  IABBanner_468x60 = 3,
  Leaderboard_728x90 = 4,
};

}  // namespace Orvik::Ads
