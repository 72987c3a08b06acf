/*
 * Connects the back button and the category event to the objects they show or hide, and
 * disconnects both in OnDestroy.
 */
#include "flow/select_theme_panel.hpp"

#include "core/audio_manager.hpp"
#include "core/game_events.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"

void SelectThemePanel::Awake() { GameEvents::OnChangeCategory.Add(this, &SelectThemePanel::ChangeCategoryStatus); }

void SelectThemePanel::Start() {
  if (auto* button = backButton.get()) {
    button->onClick.Add(this, &SelectThemePanel::HideSelectThemePanel);
    // Remembers the button really subscribed to, so OnDestroy removes the handler from it even if
    // backButton has changed since.
    attached_ = button;
  }
}

void SelectThemePanel::OnDestroy() {
  GameEvents::OnChangeCategory.Remove(this, &SelectThemePanel::ChangeCategoryStatus);
  if (auto* button = attached_.get()) button->onClick.Remove(this, &SelectThemePanel::HideSelectThemePanel);
}

void SelectThemePanel::HideSelectThemePanel() {
  if (auto* audio = AudioManager::Instance.get()) audio->Play("Button");
  if (auto* panel = selectThemePanel.get()) panel->SetActive(false);
}

// An index outside the list hides every view: with three views, 3 or -1 matches none.
void SelectThemePanel::ChangeCategoryStatus(int index) {
  for (size_t i = 0; i < categories.size(); ++i)
    if (auto* view = categories[i].get()) view->SetActive(static_cast<int>(i) == index);
}
