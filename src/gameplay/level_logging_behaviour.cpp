/*
 * Takes the theme's name once in Awake, so that Start and each later OnEggOpen report the same
 * one.
 */
#include "gameplay/level_logging_behaviour.hpp"

#include "analytics/ga_manager_custom.hpp"
#include "core/game_manager.hpp"

void LevelLoggingBehaviour::Awake() {
  // With no game manager or theme the name stays as it was, and reports still go out.
  if (auto* game = GameManager::Instance.get(); game && game->currentTheme) currentTheme = game->currentTheme->name();
  GameEvents::OnEggOpen.Add(this, &LevelLoggingBehaviour::CountEggOpen);
}

void LevelLoggingBehaviour::Start() { GAManagerCustom::Instance().TrackStartLevel(currentTheme); }

void LevelLoggingBehaviour::OnDestroy() { GameEvents::OnEggOpen.Remove(this, &LevelLoggingBehaviour::CountEggOpen); }

void LevelLoggingBehaviour::CountEggOpen() { GAManagerCustom::Instance().TrackOpenEgg(currentTheme); }
