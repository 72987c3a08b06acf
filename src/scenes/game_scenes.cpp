/*
 * Hands the app the record types, then the templates, then the three scene builders as plain
 * functions keyed by name. A builder runs only once its scene is loaded.
 */
#include "scenes/game_scenes.hpp"

#include "core/game_record_types.hpp"
#include "engine/app/app.hpp"
#include "engine/store/resource_store.hpp"
#include "scenes/first_scene_builder.hpp"
#include "scenes/gameplay_scene.hpp"
#include "scenes/main_menu_record_types.hpp"
#include "scenes/main_menu_scene.hpp"
#include "scenes/reward_inter_popup_template.hpp"
#include "scenes/theme_button_template.hpp"
#include "scenes/zubo_ads_templates.hpp"

void GameScenes::Register(engine::App& app) {
  GameRecordTypes::Register(app.resources());
  MainMenuRecordTypes::Register(app.resources());
  ThemeButtonTemplate::Register(app.templates());
  ZuboAdsTemplates::Register(app.templates());
  RewardInterPopupTemplate::Register(app.templates());
  app.scenes().Register(First, BuildFirstScene);
  app.scenes().Register(MainMenu, BuildMainMenuScene);
  app.scenes().Register(Gameplay, BuildGameplayScene);
}

void GameScenes::Start(engine::App& app) {
  // Registration must come before the load request, which finds the scene by its name alone.
  Register(app);
  app.scenes().LoadScene(First);
}
