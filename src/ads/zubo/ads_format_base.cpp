/*
 * Fills an ad screen from its asset, reports shows and taps, and freezes and restores the game
 * around the screen. ShowGame stores the address that a later tap hands to the parental gate, so
 * it has to run before the screen can be tapped. PauseGame and ResumeGame share currentTimeScale
 * and isGamePaused, and OnDestroy takes the same resume path as a normal close.
 */
#include "ads/zubo/ads_format_base.hpp"

#include "ads/const_value.hpp"
#include "ads/zubo/ad_asset.hpp"
#include "ads/zubo/store_address.hpp"
#include "ads/zubo/zubo_ads_networking.hpp"
#include "analytics/ga_manager.hpp"
#include "common/master.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "flow/parental_gate.hpp"

namespace Orvik::Ads {

using FirebaseLib::FA::GAManager;

void AdsFormatBase::TrackingShowAds(bool isInterAds, const std::string& showPos) {
  if (isInterAds)
    GAManager::Instance().TrackShowInterAds(showPos, ConstValue::ZuboAds);
  else
    GAManager::Instance().TrackShowRewardVideoAds(showPos, ConstValue::ZuboAds);
  ZuboAdsNetworking::PostData(ConstValue::AdImpression, nullptr);
  ZuboAdsNetworking::PostData(ConstValue::AdCount, nullptr);
}

void AdsFormatBase::TrackingClickAds(bool isInterAds) {
  if (isInterAds)
    GAManager::Instance().TrackClickInterAds();
  else
    GAManager::Instance().TrackClickVideoRewardAds();
  auto& prefs = context().prefs();
  // The count is read back from the preferences, so it carries on across runs; with no key yet it
  // starts from 0 and this tap stores 1.
  prefs.SetInt(ConstValue::ClickZuboAdCountKey, prefs.GetInt(ConstValue::ClickZuboAdCountKey, 0) + 1);
  prefs.Save();
  ZuboAdsNetworking::PostData(ConstValue::AdClick, nullptr);
}

void AdsFormatBase::Callback_OpenStore() {
  // The address is taken at the tap: what the grown-up agreed to is what opens. The gate
  // runs the action only while this screen lives.
  ParentalGate::Open(*this, [this, address = urlGame] { StoreAddress::Open(context().host(), address); });
}

void AdsFormatBase::PauseGame() {
  if (!isGamePaused) currentTimeScale = static_cast<float>(context().time().timeScale());
  isGamePaused = true;
  context().time().SetTimeScale(0);
  engine::AudioSource::PauseAllPlaying(world());
}

void AdsFormatBase::ResumeGame() {
  // Without this check, the resume from OnDestroy after a normal close would write an old scale
  // over whatever the game has set since.
  if (!isGamePaused) return;
  isGamePaused = false;
  context().time().SetTimeScale(currentTimeScale);
  engine::AudioSource::UnPauseAll(world());
}

engine::Tween AdsFormatBase::TweenChangeAlphaImage(engine::Image& image, float start, float to, double duration,
                                                   bool isUsingUnscaleTime) {
  // Set before the tween is made, so the fade begins at `start` and not at whatever alpha the
  // image had.
  Common::Master::ChangeAlpha(image, start);
  engine::Tween tween = engine::FadeTo(image, to, duration);
  tween.SetUpdate(isUsingUnscaleTime);
  return tween;
}

void AdsFormatBase::OnDestroy() { ResumeGame(); }

// The address is stored first and each widget is checked on its own, so a screen without an icon
// or a name still opens the right page.
void AdsFormatBase::ShowGame(const AdAsset& asset) {
  urlGame = asset.UrlGame();
  if (auto* icon = iconImage.get()) icon->sprite = asset.Icon();
  if (auto* name = nameText.get()) {
    name->richText = false;
    name->text = StoreAddress::PlainName(asset.NameGame());
  }
}

}  // namespace Orvik::Ads
