/*
 * Drives a rewarded video through the states of RewardVideoState. Show resets the state, starts
 * the countdown and launches PrepareVideo, which runs beside the countdown and plays the file once
 * it is ready. The timer's callbacks move the state on to Closeable and then Complete, and Close
 * reads it to decide what a tap does. Both endings, Stop and a close tap at the end card, go
 * through CloseAdsUnit, which hands the result to the caller.
 */
#include "ads/zubo/video_reward_ads_format.hpp"

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "ads/zubo/ad_asset.hpp"
#include "ads/zubo/stop_reward_ads_popup.hpp"
#include "common/keep_ratio.hpp"
#include "common/master.hpp"
#include "engine/image/sprite.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/video/video_player.hpp"

namespace Orvik::Ads {

namespace {
// Shown while the video surface has no picture (not prepared yet, or a broken file).
constexpr engine::Color kEmptySurface{0, 0, 0, 1};
}  // namespace

// Run by the first Show only; the listeners and the timer then serve later showings as well.
void VideoRewardAdsFormat::Init() {
  isInit = true;
  auto wire = [](engine::Button* button, auto* owner, auto method) {
    if (!button) return;
    button->onClick.Clear();
    button->onClick.Add(owner, method);
  };
  engine::Button* videoButton =
      bannerVideo_VideoPlayer ? bannerVideo_VideoPlayer->object().GetComponent<engine::Button>() : nullptr;
  wire(videoButton, this, &VideoRewardAdsFormat::Callback_OpenStore);
  wire(downloadBtn.get(), this, &VideoRewardAdsFormat::Callback_OpenStore);
  wire(closeBtn.get(), this, &VideoRewardAdsFormat::Close);
  if (auto* popup = stopAdsPopup.get()) {
    popup->ClosePopUp();
    wire(popup->ResumeBtn(), this, &VideoRewardAdsFormat::Resume);
    wire(popup->StopBtn(), this, &VideoRewardAdsFormat::Stop);
  }
  closeAdsTimer = std::make_unique<Common::Timer>(this);
  closeAdsTimer->OnStart.Add(this, &VideoRewardAdsFormat::OnCountdownStart);
  closeAdsTimer->OnTimeChange.Add(this, &VideoRewardAdsFormat::OnCountdownTick);
  closeAdsTimer->OnDone.Add(this, &VideoRewardAdsFormat::OnCountdownDone);
}

void VideoRewardAdsFormat::Show(std::shared_ptr<AdAsset> asset, std::function<void(bool)> onComplete) {
  if (!asset) {
    AdsManager::LogError(ConstValue::RewardVideo, "Show without an ad; nothing shown");
    return;
  }
  if (!isInit) Init();
  // An earlier showing leaves Closeable or Complete here, which would let the new ad be closed at
  // once.
  state = RewardVideoState::UnCloseable;
  if (auto* popup = stopAdsPopup.get()) popup->ClosePopUp();
  object().SetActive(true);
  if (auto* banner = bannerImage_Image.get()) banner->sprite = asset->Banner();
  if (auto* sizer = bannerImage_KeepRatio.get(); sizer && asset->Banner()) sizer->SetSize(asset->Banner()->bounds().size());
  ShowGame(*asset);
  closeAdsTimer->Start(closeTime, true);
  onVideoRewardSuccess = std::move(onComplete);
  // A preparation left from an earlier showing would otherwise go on beside the new one and act on
  // the same player.
  StopRoutine(prepareVidCorou);
  prepareVidCorou = StartRoutine(PrepareVideo(asset->FullPathVideoClip()));
  TrackingShowAds(false, "");
}

engine::Routine VideoRewardAdsFormat::PrepareVideo(std::string fullPath) {
  engine::VideoPlayer* player = bannerVideo_VideoPlayer.get();
  if (!player) co_return;
  auto* surface = player->object().GetComponent<engine::RawImage>();
  // Drops the picture of an earlier video, which would otherwise stay visible while the new file
  // is prepared.
  if (surface) {
    surface->texture = nullptr;
    surface->color = kEmptySurface;
  }
  player->SetRenderMode(engine::VideoRenderMode::RenderTexture);
  player->SetUrl(std::move(fullPath));
  player->Prepare();
  // A file that never gets prepared waits here until OnCountdownDone or the next Show stops the
  // routine. The countdown does not depend on it, so the reward can still be reached.
  while (!player->isPrepared()) {
    co_await engine::NextFrame();
    // Fetched again after each frame, because the player may be gone by the time the routine
    // continues.
    player = bannerVideo_VideoPlayer.get();
    if (!player) co_return;
  }
  // Held by the question or already at the end card: Resume plays it, or nothing does.
  const bool asking = stopAdsPopup && stopAdsPopup->object().activeSelf();
  if (state != RewardVideoState::Complete && !asking) player->Play();
  if (surface) {
    surface->texture = player->texture();
    surface->color = engine::Color::White();
  }
  if (auto* sizer = bannerVideo_KeepRatio.get()) {
    sizer->SetSize({static_cast<float>(player->width()), static_cast<float>(player->height())});
    sizer->Resize();
  }
}

void VideoRewardAdsFormat::Callback_OpenStore() {
  TrackingClickAds(false);
  AdsFormatBase::Callback_OpenStore();
}

void VideoRewardAdsFormat::Close() {
  switch (state) {
    case RewardVideoState::UnCloseable:
      return;
    case RewardVideoState::Closeable:
      // Countdown and video are held together and Resume releases both, so time spent on the
      // question does not count towards the reward.
      if (closeAdsTimer) closeAdsTimer->PauseClock = true;
      if (auto* player = bannerVideo_VideoPlayer.get()) player->Pause();
      if (auto* popup = stopAdsPopup.get()) popup->OpenPopup();
      return;
    case RewardVideoState::Complete:
      CloseAdsUnit(true);
      return;
  }
}

void VideoRewardAdsFormat::Resume() {
  if (auto* popup = stopAdsPopup.get()) popup->ClosePopUp();
  if (closeAdsTimer) closeAdsTimer->PauseClock = false;
  // Once the end card is up the video must not start again behind it.
  if (auto* player = bannerVideo_VideoPlayer.get(); player && state != RewardVideoState::Complete) player->Play();
}

void VideoRewardAdsFormat::Stop() { CloseAdsUnit(false); }

void VideoRewardAdsFormat::CloseAdsUnit(bool isSuccess) {
  // The completion has to come after these two calls: if it shows the next ad, they would
  // otherwise resume the game and hide the screen under that new ad.
  ResumeGame();
  object().SetActive(false);
  // Taken out first: the completion may show the screen again.
  auto done = std::move(onVideoRewardSuccess);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  onVideoRewardSuccess = nullptr;
  if (done) done(isSuccess);
}

// Tweens still running from an end card would keep changing the sizes and alphas that the next
// phase sets.
void VideoRewardAdsFormat::KillEndTweens() {
  for (auto& tween : endTweens) tween.Kill();
  endTweens.clear();
}

// Restores the counting look, undoing what OnCountdownDone left behind when the screen is used
// again.
void VideoRewardAdsFormat::OnCountdownStart() {
  PauseGame();
  KillEndTweens();
  if (auto* cross = close_XIcon.get()) Common::Master::ChangeAlpha(*cross, 0.33f);
  if (auto* banner = bannerImage_Image.get()) banner->object().SetActive(false);
  if (auto* cover = close_Cover.get(); cover && cover->rectTransform()) cover->rectTransform()->SetSizeDelta(remainSize);
  if (auto* remain = close_RemainText.get()) {
    remain->object().SetActive(true);
    Common::Master::ChangeAlpha(*remain, 1);
  }
  if (auto* reward = close_RewardText.get()) {
    reward->object().SetActive(false);
    // Starts at 0 so that the fade to 1 in OnCountdownDone has something to show.
    Common::Master::ChangeAlpha(*reward, 0);
  }
}

void VideoRewardAdsFormat::OnCountdownTick(int secondsLeft) {
  if (auto* remain = close_RemainText.get()) remain->text = std::to_string(secondsLeft) + " Seconds Remaining";
  // Compares seconds left, not seconds elapsed: 30 - 25 = 5 seconds into the countdown. It is an
  // equality test, so it needs a tick with exactly this value.
  if (secondsLeft == closeableFrom) {
    if (auto* cross = close_XIcon.get()) Common::Master::ChangeAlpha(*cross, 1);
    state = RewardVideoState::Closeable;
  }
}

void VideoRewardAdsFormat::OnCountdownDone() {
  // Ends a preparation that is still waiting, so a late video cannot fill the surface once the end
  // card is up.
  StopRoutine(prepareVidCorou);
  if (auto* player = bannerVideo_VideoPlayer.get(); player && player->isPlaying()) player->Stop();
  // The question is moot now: the video has been watched.
  if (auto* popup = stopAdsPopup.get()) popup->ClosePopUp();
  KillEndTweens();
  if (auto* banner = bannerImage_Image.get()) {
    banner->object().SetActive(true);
    endTweens.push_back(TweenChangeAlphaImage(*banner, 0, 1, 0.25, true));
  }
  if (auto* cover = close_Cover.get(); cover && cover->rectTransform()) {
    // The cover narrows from 530 to 400 at an unchanged height of 95, while the two texts
    // cross-fade over the same animTime.
    engine::Tween size = engine::SizeTo(*cover, rewardSize, animTime);
    size.SetEase(engine::Ease::Linear).SetUpdate(true);
    endTweens.push_back(size);
  }
  if (auto* reward = close_RewardText.get()) {
    reward->object().SetActive(true);
    engine::Tween fade = engine::FadeTo(*reward, 1, animTime);
    fade.SetEase(engine::Ease::Linear).SetUpdate(true);
    endTweens.push_back(fade);
  }
  if (auto* remain = close_RemainText.get()) {
    engine::Tween fade = engine::FadeTo(*remain, 0, animTime);
    fade.SetEase(engine::Ease::Linear).SetUpdate(true);
    endTweens.push_back(fade);
  }
  // From here a close tap leads to CloseAdsUnit(true), and Resume no longer plays the video.
  state = RewardVideoState::Complete;
}

}  // namespace Orvik::Ads
