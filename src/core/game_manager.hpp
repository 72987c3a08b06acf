#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/game_events.hpp"
#include "core/item.hpp"
#include "core/theme.hpp"
#include "engine/image/sprite.hpp"
#include "engine/scene/single_instance.hpp"

class GameManagerRecord;

// The persistent hub of the running game: the theme catalogue with its items, the collected
// items, the current theme, and (through GameEvents) the class-wide game events.
class GameManager : public engine::SingleInstance<GameManager>, public GameEvents {
 public:
  // Editor-set (Configure, or the "GameManager" record read on creation when the builder
  // set no catalogue).
  std::vector<std::shared_ptr<Theme>> themes;  // catalogue order
  // Index 0 shows no crack, index k the crack after tap k + 1.
  std::vector<std::shared_ptr<engine::Sprite>> eggCrackedMasks;
  // [0] while nothing is collected, [1] once anything is.
  std::vector<std::shared_ptr<engine::Sprite>> collectionButtonSprite;
  // Three slots; [1] is the padlock of locked themes and pages.
  std::vector<std::shared_ptr<engine::Sprite>> lockSprite = std::vector<std::shared_ptr<engine::Sprite>>(3);
  std::shared_ptr<engine::Sprite> kibloSadSprite;

  // The theme chosen last and its index in `themes`; null and -1 until the first choice.
  std::shared_ptr<Theme> currentTheme;
  int currentThemeID = -1;
  // The current theme's items and egg shells.
  std::vector<std::shared_ptr<Item>> currentThemeItems;
  std::vector<Theme::EggShellSprite> eggShellSprites;
  // Every collected item: catalogue order at start, then in the order they are collected.
  std::vector<std::shared_ptr<Item>> collectedItems;

  // The child's face photo and whether the mascot wears it.
  std::shared_ptr<engine::Sprite> userImageSprite;
  bool isUseUserImage = false;
  // True until the egg screen's back button is first pressed in this run.
  bool isFirstInitMainMenu = true;
  // Whether the egg screen was entered through a rewarded video (it then skips its interstitial).
  bool isJustShowRewardVideo = false;

  // Copies the editor fields from the record.
  void Configure(const GameManagerRecord& record);

  // The theme with this asset name (the first in catalogue order), or null.
  std::shared_ptr<Theme> FindTheme(const std::string& themeName) const;

  // Becomes Instance (a duplicate destroys its own object) and persists; subscribes to
  // OnChangeTheme; 60 frames per second, one pointer at a time; fills every theme's items
  // from "_ItemsSO/<theme name>".
  void Awake() override;
  // Rebuilds collectedItems from the preference store.
  void Start() override;
  void OnDestroy() override;

 private:
  // Selects the theme (unknown names keep the current one) and fades to "Gameplay".
  void ChangeTheme(const std::string& themeName);
  void LoadCatalogue();

  bool configured_ = false;
};
