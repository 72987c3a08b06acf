/*
 * Keeps progress as integers in the preference store, where 1 means unlocked or collected. The
 * static methods reach the store through the app link and tolerate its absence, while Start and
 * Update use the component's own context. Theme and item writes go through StoreOne, which saves
 * at once; Update repeats a failed save.
 */
#include "core/data_manager.hpp"

#include "common/app_link.hpp"
#include "core/game_manager.hpp"
#include "engine/app/app.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/time/time.hpp"
#include "engine/store/write_trace.hpp"

namespace {
engine::PreferenceStore* Prefs() {
  auto* app = Orvik::Common::AppLink::app();
  return app ? &app->prefs() : nullptr;
}
void StoreOne(engine::PreferenceStore& prefs, const std::string& key) {
  prefs.SetInt(key, 1);
  // The trace note depends on a successful save; a failed one is left for Update to retry.
  if (prefs.Save()) engine::WriteTrace::Note("kept", key);
}
}  // namespace

void DataManager::SetUnlockedTheme(const std::string& themeName) {
  if (auto* prefs = Prefs()) StoreOne(*prefs, themeName);
}

int DataManager::GetUnlockedTheme(const std::string& themeName) {
  auto* prefs = Prefs();
  return prefs ? prefs->GetInt(themeName) : 0;
}

void DataManager::SetCollectedItem(const std::string& itemName) {
  if (auto* prefs = Prefs()) StoreOne(*prefs, itemName);
}

int DataManager::GetCollectedItem(const std::string& itemName) {
  auto* prefs = Prefs();
  return prefs ? prefs->GetInt(itemName) : 0;
}

void DataManager::SetIsHideCameraPopup() {
  if (auto* prefs = Prefs()) prefs->SetInt(HideCameraPopupKey, 1);
}

int DataManager::GetIsHideCameraPopup() {
  auto* prefs = Prefs();
  return prefs ? prefs->GetInt(HideCameraPopupKey) : 0;
}

void DataManager::Start() {
  if (GameManager::Instance) themes = GameManager::Instance->themes;
  auto& prefs = context().prefs();
  for (const char* name : DefaultThemes) StoreOne(prefs, name);
  if (!prefs.HasKey(AlreadyPlayKey)) {
    // SetInt alone does not save; the StoreOne calls that follow carry this flag to disk.
    prefs.SetInt(AlreadyPlayKey, 1);
    for (const char* name : DefaultThemes) StoreOne(prefs, name);
  }
}

void DataManager::Update() {
  auto& prefs = context().prefs();
  if (!prefs.saveFailed()) {
    // Refilled on each frame without a failure, so the first retry comes a full 5 seconds after a
    // save fails, not at once.
    retryIn_ = RetrySeconds;
    return;
  }
  retryIn_ -= context().time().unscaledDeltaTime();
  if (retryIn_ > 0) return;
  retryIn_ = RetrySeconds;
  prefs.Save();
}
