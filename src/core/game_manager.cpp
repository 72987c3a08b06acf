/*
 * Loads the theme catalogue, rebuilds the collected list from saved progress and switches themes.
 * Awake must come first: it obtains the themes and fills their items, which Start then checks
 * against the preference store. Later, a raised OnChangeTheme reaches ChangeTheme, which copies
 * the chosen theme's items and egg shells into the current fields before the Gameplay scene loads.
 */
#include "core/game_manager.hpp"

#include <algorithm>

#include "core/game_manager_record.hpp"
#include "core/game_record_types.hpp"
#include "engine/host/host.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/time/time.hpp"
#include "flow/scene_fader.hpp"

void GameManager::Configure(const GameManagerRecord& record) {
  themes = record.themes;
  eggCrackedMasks = record.eggCrackedMasks;
  collectionButtonSprite = record.collectionButtonSprite;
  lockSprite = record.lockSprite;
  // Pads with null sprites so that indices 0 to 2 exist: a record with one sprite gives three
  // slots, while one with five keeps all five. A slot may still be null.
  lockSprite.resize(std::max<size_t>(lockSprite.size(), 3));
  kibloSadSprite = record.kibloSadSprite;
  configured_ = true;
}

std::shared_ptr<Theme> GameManager::FindTheme(const std::string& themeName) const {
  for (auto& theme : themes)
    if (theme && theme->name() == themeName) return theme;
  return nullptr;
}

void GameManager::Awake() {
  if (!ClaimInstance()) return;
  object().MarkPersistent();
  // Subscribed only after the claim, so a duplicate does not handle theme changes as well.
  OnChangeTheme.Add(this, &GameManager::ChangeTheme);
  context().time().SetTargetFrameRate(60);
  context().host().SetMultiTouch(false);

  auto& store = context().resources();
  // Needed even when the themes were set by a builder, because LoadCatalogue still loads Item
  // records.
  GameRecordTypes::Register(store);
  if (!configured_ && themes.empty()) {
    if (auto record = store.Load<GameManagerRecord>(GameManagerRecord::AssetName)) {
      Configure(*record);
    } else {
      context().log().Error("GameManager: no \"GameManager\" record in the content; the catalogue is empty");
    }
  }
  LoadCatalogue();
}

void GameManager::LoadCatalogue() {
  auto& store = context().resources();
  for (auto& theme : themes) {
    if (!theme) continue;  // the record reader has named the missing reference
    theme->items = store.LoadAll<Item>("_ItemsSO/" + theme->name());
    // The back link is a weak pointer, so it does not keep the theme alive.
    for (auto& item : theme->items) item->itemTheme = theme;
  }
}

void GameManager::Start() {
  collectedItems.clear();
  auto& prefs = context().prefs();
  for (auto& theme : themes) {
    if (!theme) continue;
    // Walking themes and then their items gives catalogue order; only a stored value of exactly 1
    // counts as collected.
    for (auto& item : theme->items)
      if (prefs.GetInt(item->name()) == 1) collectedItems.push_back(item);
  }
}

void GameManager::OnDestroy() {
  OnChangeTheme.Remove(this, &GameManager::ChangeTheme);
  if (Instance.get() == this) Instance.reset();
}

void GameManager::ChangeTheme(const std::string& themeName) {
  // The first match wins: with themes Food, Animal, Car, the name "Car" sets currentThemeID to 2.
  for (size_t i = 0; i < themes.size(); ++i) {
    if (themes[i] && themes[i]->name() == themeName) {
      currentTheme = themes[i];
      currentThemeID = static_cast<int>(i);
      break;
    }
  }
  // Null only when no theme has ever been chosen. An unknown name after an earlier choice passes
  // this check and loads Gameplay again with the previous theme.
  if (!currentTheme) return;
  currentThemeItems = currentTheme->items;
  eggShellSprites = currentTheme->eggShellSprites;
  if (SceneFader::Instance) {
    SceneFader::Instance->FadeTo("Gameplay");
  } else {
    // A scene without a fader still changes, just without the fade.
    context().log().Warning("GameManager: no SceneFader in the scene; loading Gameplay without a fade");
    context().scenes().LoadScene("Gameplay");
  }
}
