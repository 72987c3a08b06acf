#pragma once

namespace Orvik::Ads {

// Where a rewarded video stands: a close tap is ignored, asks whether to stop, or earns
// the reward.
enum class RewardVideoState { UnCloseable = 0, Closeable = 1, Complete = 2 };

}  // namespace Orvik::Ads
