#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

class Theme;
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// A theme button of the theme selection, cloned by a category view: shows its theme's icon
// and name and whether it is locked; a press opens the theme, or offers a rewarded video
// whose reward unlocks it for good and opens it.
class ThemeButtonController : public engine::Component {
 public:
  engine::Ref<engine::Image> themeImage;    // the theme's icon
  engine::Ref<engine::Text> themeNameText;  // the display name
  engine::Ref<engine::Image> blackImage;    // dims a locked button
  engine::Ref<engine::Image> lockImage;     // the padlock
  // Set by the view right after cloning.
  std::shared_ptr<Theme> theme;
  // True until a setup finds the theme unlocked; never set back.
  bool isLocked = true;

  // The asset name with every "_" shown as a blank ("Pop_It" shows as "Pop It").
  static std::string DisplayName(std::string_view assetName);

  // Renames the object to the display name, shows icon and name, updates the lock.
  void SetupThemeButton();
  // Unlocked: hide padlock and dimming. Locked: show both, the padlock being lockSprite[1].
  void UpdateThemeButtonStatus();
  // Press: play "Button"; unlocked: open the theme (isJustShowRewardVideo false); locked:
  // a rewarded video when one is ready (its reward unlocks and opens the theme), otherwise
  // OnLoadAdsFailed.
  void UnlockThemeButton();
  // Raises OnChangeTheme with the theme's asset name.
  void ShowGameplay();

  void Awake() override;  // subscribes to SetupThemeButton
  // Attaches its press, then sets itself up.
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> button_;
  bool warned_ = false;  // a button without a theme says so once
};
