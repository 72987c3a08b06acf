/*
 * Keeps one theme button in step with the stored unlock state and turns a press into opening the
 * theme or earning it. Start and each SetupThemeButton event run the same setup, which ends by
 * reading the store. A press on an unlocked button raises OnChangeTheme; on a locked one it asks
 * for a rewarded video, whose reward writes the store, refreshes the lock and then raises the same
 * event.
 */
#include "flow/theme_button_controller.hpp"

#include <algorithm>

#include "ads/ads_manager.hpp"
#include "analytics/ga_manager_custom.hpp"
#include "core/audio_manager.hpp"
#include "core/data_manager.hpp"
#include "core/game_events.hpp"
#include "core/game_manager.hpp"
#include "core/theme.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

std::string ThemeButtonController::DisplayName(std::string_view assetName) {
  std::string shown(assetName);
  std::replace(shown.begin(), shown.end(), '_', ' ');
  return shown;
}

void ThemeButtonController::Awake() { GameEvents::SetupThemeButton.Add(this, &ThemeButtonController::SetupThemeButton); }

void ThemeButtonController::Start() {
  button_ = object().GetComponent<engine::Button>();
  if (auto* button = button_.get()) button->onClick.Add(this, &ThemeButtonController::UnlockThemeButton);
  // Setup waits for Start because the view assigns the theme after cloning; Awake could still find
  // it empty.
  SetupThemeButton();
}

void ThemeButtonController::OnDestroy() {
  GameEvents::SetupThemeButton.Remove(this, &ThemeButtonController::SetupThemeButton);
  if (auto* button = button_.get()) button->onClick.Remove(this, &ThemeButtonController::UnlockThemeButton);
}

void ThemeButtonController::SetupThemeButton() {
  if (!theme) {
    if (!warned_) context().log().Warning("ThemeButtonController: " + object().Path() + " has no theme");
    warned_ = true;
    return;
  }
  std::string shown = DisplayName(theme->name());
  // The name comes from the theme, not from the object, so running the setup again gives the same
  // result.
  object().SetName(shown);
  if (auto* icon = themeImage.get()) icon->sprite = theme->themeIcon;
  if (auto* label = themeNameText.get()) label->text = shown;
  UpdateThemeButtonStatus();
}

void ThemeButtonController::UpdateThemeButtonStatus() {
  if (!theme) return;
  if (DataManager::GetUnlockedTheme(theme->name()) == 1) {
    isLocked = false;
    if (auto* lock = lockImage.get()) lock->object().SetActive(false);
    if (auto* dim = blackImage.get()) dim->object().SetActive(false);
    return;
  }
  if (auto* dim = blackImage.get()) dim->object().SetActive(true);
  if (auto* lock = lockImage.get()) {
    lock->object().SetActive(true);
    // Index 1 needs at least two sprites; with fewer, the padlock keeps the sprite it has.
    if (auto* manager = GameManager::Instance.get(); manager && manager->lockSprite.size() > 1)
      lock->sprite = manager->lockSprite[1];
  }
}

void ThemeButtonController::UnlockThemeButton() {
  if (auto* audio = AudioManager::Instance.get()) audio->Play("Button");
  if (!theme) return;
  if (!isLocked) {
    if (auto* manager = GameManager::Instance.get()) manager->isJustShowRewardVideo = false;
    ShowGameplay();
    return;
  }
  auto* ads = Orvik::Ads::AdsManager::Instance();
  if (!ads || !ads->HasRewardVideo()) {
    // PopupController answers this with its ads dialog; closing that in the main menu raises
    // SetupThemeButton, which brings this button back through its setup.
    GameEvents::OnLoadAdsFailed.Raise();
    return;
  }
  // The reward may come after this button is gone (the ad screen sits over the scene): the
  // unlock is kept whatever happens, the theme opens only from a button still there.
  engine::Ref<ThemeButtonController> self = this;
  std::string themeName = theme->name();
  ads->ShowRewardVideo(
      [self, themeName] {
        auto* manager = GameManager::Instance.get();
        // Set only when the theme is about to open from this button, and before ShowGameplay
        // raises the event, so listeners already see it.
        if (self && manager) manager->isJustShowRewardVideo = true;
        // Must come before UpdateThemeButtonStatus, which reads the store again to clear isLocked
        // and hide the padlock.
        DataManager::SetUnlockedTheme(themeName);
        if (self) {
          self->UpdateThemeButtonStatus();
          self->ShowGameplay();
        }
        GAManagerCustom::Instance().TrackRewardAds();
      },
      nullptr);
}

void ThemeButtonController::ShowGameplay() {
  if (theme) GameEvents::OnChangeTheme.Raise(theme->name());
}
