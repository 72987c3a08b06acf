/*
 * Runs the interstitial screen from showing to closing. Show wires the widgets on first use, fills
 * in the ad and starts a countdown; the start of the countdown pauses the game, its ticks update
 * the number and its end sets isCloseable. Close does nothing until that flag is set, then resumes
 * the game, hides the screen and runs the stored completion.
 */
#include "ads/zubo/interstitials_ads_format.hpp"

#include <string>

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "ads/zubo/ad_asset.hpp"
#include "common/keep_ratio.hpp"
#include "engine/image/sprite.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace Orvik::Ads {

void InterstitialsAdsFormat::Init() {
  isInit = true;
  auto wire = [](engine::Button* button, auto* owner, auto method) {
    if (!button) return;
    // Handlers already on the button are removed first, so a tap runs just the one added here.
    button->onClick.Clear();
    button->onClick.Add(owner, method);
  };
  engine::Button* bannerButton = bannerImage ? bannerImage->object().GetComponent<engine::Button>() : nullptr;
  wire(bannerButton, this, &InterstitialsAdsFormat::Callback_OpenStore);
  wire(downloadBtn.get(), this, &InterstitialsAdsFormat::Callback_OpenStore);
  wire(closeBtn.get(), this, &InterstitialsAdsFormat::Close);
  closeAdsTimer = std::make_unique<Common::Timer>(this);
  closeAdsTimer->OnStart.Add(this, &InterstitialsAdsFormat::OnCountdownStart);
  closeAdsTimer->OnTimeChange.Add(this, &InterstitialsAdsFormat::OnCountdownTick);
  closeAdsTimer->OnDone.Add(this, &InterstitialsAdsFormat::OnCountdownDone);
}

void InterstitialsAdsFormat::Show(std::shared_ptr<AdAsset> asset, std::function<void()> onComplete) {
  if (!asset) {
    AdsManager::LogError(ConstValue::Interstitial, "Show without an ad; nothing shown");
    return;
  }
  if (!isInit) Init();
  // Reset on each show, so a screen used before cannot be closed until its new countdown is done.
  isCloseable = false;
  object().SetActive(true);
  ShowGame(*asset);
  if (auto* sizer = bannerImage.get()) {
    if (auto* banner = sizer->object().GetComponent<engine::Image>()) banner->sprite = asset->Banner();
    // Without a banner sprite the sizer keeps the size it had.
    if (const auto& sprite = asset->Banner()) sizer->SetSize(sprite->bounds().size());
    sizer->Resize();
  }
  closeAdsTimer->Start(closeTime, true);
  onInterSuccess = std::move(onComplete);
  TrackingShowAds(true, "");
}

void InterstitialsAdsFormat::Callback_OpenStore() {
  TrackingClickAds(true);
  AdsFormatBase::Callback_OpenStore();
}

void InterstitialsAdsFormat::Close() {
  if (!isCloseable) return;
  isCloseable = false;
  // Comes before the completion: if that shows the screen again, a later resume would unfreeze the
  // game under the new ad.
  ResumeGame();
  object().SetActive(false);
  // Taken out first: the completion may show the screen again.
  auto done = std::move(onInterSuccess);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  onInterSuccess = nullptr;
  if (done) done();
}

void InterstitialsAdsFormat::OnCountdownStart() {
  PauseGame();
  if (auto* label = closeText.get()) label->color = closeTextColor;
  if (auto* label = closeTimeText.get()) label->object().SetActive(true);
  if (auto* mark = checkMarkCloseObj.get()) mark->SetActive(false);
}

void InterstitialsAdsFormat::OnCountdownTick(int secondsLeft) {
  if (auto* label = closeTimeText.get()) label->text = std::to_string(secondsLeft);
}

// Label, check mark and flag change together, so what the player sees agrees with what Close
// accepts.
void InterstitialsAdsFormat::OnCountdownDone() {
  if (auto* label = closeText.get()) label->color = engine::Color::White();
  if (auto* label = closeTimeText.get()) label->object().SetActive(false);
  if (auto* mark = checkMarkCloseObj.get()) mark->SetActive(true);
  isCloseable = true;
}

}  // namespace Orvik::Ads
