/*
 * Runs the main menu's start and the way to theme selection. On the first visit the player gets
 * there with the play button; on later visits Start opens the panel itself. Both paths go through
 * ShowSelectTheme, which may ask for an interstitial before it activates the panel.
 */
#include "flow/main_menu_panel.hpp"

#include "ads/ads_manager.hpp"
#include "analytics/ga_manager_custom.hpp"
#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"

namespace {
// A missing GameManager counts as a first visit, so the menu then waits for the play button and
// requests no interstitial.
bool FirstVisit() { return !GameManager::Instance || GameManager::Instance->isFirstInitMainMenu; }
}  // namespace

void MainMenuPanel::Start() {
  if (auto* button = playButton.get()) {
    button->onClick.Add(this, &MainMenuPanel::ShowSelectTheme);
    button->onClick.Add(this, &MainMenuPanel::PlayButtonSound);
    attached_ = button;
  }
  if (!FirstVisit()) {
    ShowSelectTheme();
    if (auto* ads = Orvik::Ads::AdsManager::Instance()) ads->HideBanner();
  }
  if (auto* fader = sceneFader.get()) fader->SetActive(true);
  if (auto* video = introVideo.get()) video->SetActive(true);
}

void MainMenuPanel::OnDestroy() {
  if (auto* button = attached_.get()) {
    button->onClick.Remove(this, &MainMenuPanel::ShowSelectTheme);
    button->onClick.Remove(this, &MainMenuPanel::PlayButtonSound);
  }
}

void MainMenuPanel::ShowSelectTheme() {
  if (!FirstVisit()) {
    // The facade's own frequency rules decide whether one shows.
    if (auto* ads = Orvik::Ads::AdsManager::Instance()) ads->ShowInterstitial(nullptr);
  }
  // Called on every opening of the panel, including a first visit, when no interstitial was
  // requested.
  GAManagerCustom::Instance().TrackInterAds();
  // The panel opens in the same call; nothing here waits for an ad to close.
  if (auto* panel = selectThemePanel.get()) panel->SetActive(true);
}

void MainMenuPanel::PlayButtonSound() {
  if (auto* audio = AudioManager::Instance.get()) audio->Play("Button");
}
