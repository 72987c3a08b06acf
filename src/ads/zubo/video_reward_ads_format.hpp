#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/zubo/ads_format_base.hpp"
#include "ads/zubo/reward_video_state.hpp"
#include "ads/zubo/video_reward_screen.hpp"
#include "common/timer.hpp"
#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Button;
class SceneObject;
class VideoPlayer;
}  // namespace engine

namespace Orvik::Common {
class KeepRatio;
}

namespace Orvik::Ads {

class StopRewardAdsPopup;

// The in-house rewarded video over the frozen game: the ad's video with a 30-second
// countdown (real time). The close control is dimmed and ignored for the first 5 seconds;
// from then on a close tap pauses the video and the countdown and asks (StopRewardAdsPopup)
// whether to stop without the reward. At 0 the video gives way to the end card (the
// banner) and a close tap earns the reward. A tap on the video or the install button reports
// the tap and, past the parental gate, opens the game's store page, without pausing anything.
class VideoRewardAdsFormat : public AdsFormatBase, public VideoRewardScreen {
 public:
  static constexpr int closeTime = 30;
  static constexpr float animTime = 0.15f;
  // The second from which a close tap asks instead of being ignored.
  static constexpr int closeableFrom = 25;
  static constexpr engine::Vec2 remainSize{530, 95};
  static constexpr engine::Vec2 rewardSize{400, 95};

  std::function<void(bool)> onVideoRewardSuccess;
  engine::Ref<Common::KeepRatio> bannerVideo_KeepRatio;
  // Its object also carries a button and the raw image that shows the pictures.
  engine::Ref<engine::VideoPlayer> bannerVideo_VideoPlayer;
  engine::Ref<Common::KeepRatio> bannerImage_KeepRatio;
  engine::Ref<engine::Image> bannerImage_Image;  // the end card
  engine::Ref<engine::Button> downloadBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::SceneObject> close_Cover;  // remainSize while counting, rewardSize at the end
  engine::Ref<engine::Text> close_RemainText;
  engine::Ref<engine::Text> close_RewardText;
  engine::Ref<engine::Image> close_XIcon;
  engine::Ref<StopRewardAdsPopup> stopAdsPopup;
  bool isInit = false;
  RewardVideoState state = RewardVideoState::UnCloseable;
  std::unique_ptr<Common::Timer> closeAdsTimer;
  engine::RoutineHandle prepareVidCorou;

  // Shows `asset`'s video; `onComplete(true)` when it closes after the end, false when
  // stopped early (may be empty).
  void Show(std::shared_ptr<AdAsset> asset, std::function<void(bool)> onComplete) override;
  // Tap report, then the store page.
  void Callback_OpenStore() override;
  // The close control, by state: ignored, asks, or closes with the reward.
  void Close();
  // The popup's two answers.
  void Resume();
  void Stop();
  // Resumes the game, hides the screen, then onVideoRewardSuccess(isSuccess).
  void CloseAdsUnit(bool isSuccess);

 private:
  void Init();
  // Opens the video file, waits a frame at a time until it is prepared, then plays it and
  // sizes the surface to the video.
  engine::Routine PrepareVideo(std::string fullPath);
  void OnCountdownStart();
  void OnCountdownTick(int secondsLeft);
  void OnCountdownDone();
  void KillEndTweens();

  std::vector<engine::Tween> endTweens;
};

}  // namespace Orvik::Ads
