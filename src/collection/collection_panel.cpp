/*
 * Runs the album as a row of prebuilt pages of which the current one is shown. Start attaches the
 * buttons, builds one hidden page per theme and picks the played theme's index; opening, stepping
 * and closing then switch pages on and off. currentCollectionID is the shared state: it indexes
 * both the pages and the game's themes, so the two lists must keep the same order. Page() and
 * ShowThemeIcon check its range, which lets the handlers run even when no pages were built.
 */
#include "collection/collection_panel.hpp"

#include "ads/ads_manager.hpp"
#include "analytics/ga_manager_custom.hpp"
#include "collection/collection_view_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/game_events.hpp"
#include "core/game_manager.hpp"
#include "core/theme.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/ui/animation_clip_player.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/particle_effect.hpp"

void CollectionPanel::Start() {
  if (auto* b = collectionButton.get()) b->onClick.Add(this, &CollectionPanel::ShowCollectionPanel);
  if (auto* b = backToGameplayButton.get()) b->onClick.Add(this, &CollectionPanel::HideCollectionPanel);
  if (auto* b = previousCollectionButton.get()) b->onClick.Add(this, &CollectionPanel::ShowPreviousCollection);
  if (auto* b = nextCollectionButton.get()) b->onClick.Add(this, &CollectionPanel::ShowNextCollection);
  // The album button is left out, so opening the album does not play this sound from here.
  for (auto* b : {backToGameplayButton.get(), previousCollectionButton.get(), nextCollectionButton.get()})
    if (b) b->onClick.Add(this, &CollectionPanel::PlayButtonSound);

  BuildPages();
  GameManager* game = GameManager::Instance.get();
  currentCollectionID = game ? game->currentThemeID : 0;
  if (collectionPanel) collectionPanel->SetActive(false);
}

void CollectionPanel::OnDestroy() {
  // Each handler is removed from each button, whichever it was attached to, so this relies on
  // Remove accepting a handler that isn't there.
  for (auto* b : {collectionButton.get(), backToGameplayButton.get(), previousCollectionButton.get(),
                  nextCollectionButton.get()}) {
    if (!b) continue;
    b->onClick.Remove(this, &CollectionPanel::ShowCollectionPanel);
    b->onClick.Remove(this, &CollectionPanel::HideCollectionPanel);
    b->onClick.Remove(this, &CollectionPanel::ShowPreviousCollection);
    b->onClick.Remove(this, &CollectionPanel::ShowNextCollection);
    b->onClick.Remove(this, &CollectionPanel::PlayButtonSound);
  }
}

void CollectionPanel::BuildPages() {
  GameManager* game = GameManager::Instance.get();
  engine::SceneObject* parent = viewContentTrans.get();
  if (!game || !parent) {
    context().log().Warning("CollectionPanel: no GameManager or no page parent; the album has no pages");
    return;
  }
  auto& templates = context().templates();
  for (auto& theme : game->themes) {
    engine::SceneObject* page = templates.Instantiate(pageTemplate, parent);
    if (!page) {
      context().log().Error("CollectionPanel: no template \"" + pageTemplate + "\"; the album has no pages");
      // All themes share one template name, so the loop stops at the first failure instead of
      // logging the same error for each theme.
      return;
    }
    // A null theme still gets a page, named just " Collection"; skipping it would shift later
    // pages away from their theme indices.
    page->SetName((theme ? theme->name() : std::string()) + PageSuffix);
    if (auto* view = page->GetComponent<CollectionViewManager>(); view && canvas) view->Setup(*canvas, theme);
    collections.emplace_back(page);
    page->SetActive(false);
  }
}

engine::SceneObject* CollectionPanel::Page(int index) const {
  // The negative test comes first because -1 cast to size_t would become a huge number.
  if (index < 0 || static_cast<size_t>(index) >= collections.size()) return nullptr;
  return collections[static_cast<size_t>(index)].get();
}

void CollectionPanel::ShowThemeIcon() {
  GameManager* game = GameManager::Instance.get();
  auto* icon = themeIcon.get();
  if (!game || !icon || currentCollectionID < 0 || static_cast<size_t>(currentCollectionID) >= game->themes.size()) return;
  // A null theme leaves the previous sprite in place.
  if (auto& theme = game->themes[static_cast<size_t>(currentCollectionID)]) icon->sprite = theme->themeIcon;
}

void CollectionPanel::ShowCollectionPanel() {
  if (auto* ads = Orvik::Ads::AdsManager::Instance()) ads->HideBanner();
  if (collectionPanel) collectionPanel->SetActive(true);
  if (auto* page = Page(currentCollectionID)) page->SetActive(true);
  for (auto& effect : itemParticle)
    if (effect) effect->Stop(true, true);
  if (GameManager* game = GameManager::Instance.get()) GameEvents::OnShowCollection.Raise(game->collectedItems);
  ShowThemeIcon();
}

void CollectionPanel::HideCollectionPanel() {
  if (auto* ads = Orvik::Ads::AdsManager::Instance()) {
    ads->ShowInterstitial(nullptr);
    ads->ShowBanner();
  }
  // Logged on every close, whether or not an ads manager exists or an interstitial appears.
  GAManagerCustom::Instance().TrackInterAds();
  GameEvents::OnHideCollection.Raise();
  // The page has to be hidden before the index is reset; otherwise the played theme's page would
  // be switched off and the one being viewed would stay active for the next opening.
  if (auto* page = Page(currentCollectionID)) page->SetActive(false);
  GameManager* game = GameManager::Instance.get();
  currentCollectionID = game ? game->currentThemeID : 0;
  if (collectionPanel) collectionPanel->SetActive(false);
}

void CollectionPanel::ShowPage(int index) {
  // Hides by the old index before it is overwritten. With a single page, the same page goes off
  // and on again.
  if (auto* page = Page(currentCollectionID)) page->SetActive(false);
  currentCollectionID = index;
  if (auto* page = Page(currentCollectionID)) page->SetActive(true);
  ShowThemeIcon();
}

void CollectionPanel::ShowNextCollection() {
  if (auto* anim = nextCollectionButtonAnim.get()) anim->Play();
  const int count = static_cast<int>(collections.size());
  if (count == 0) return;
  // With 5 pages, index 3 goes to 4, and index 4 goes to 0 because 4 + 1 reaches the count.
  ShowPage(currentCollectionID + 1 >= count ? 0 : currentCollectionID + 1);
}

void CollectionPanel::ShowPreviousCollection() {
  if (auto* anim = previousCollectionButtonAnim.get()) anim->Play();
  const int count = static_cast<int>(collections.size());
  // Without this return, an empty album would set the index to count - 1, that is -1. The button's
  // clip has already been started by then.
  if (count == 0) return;
  // With 5 pages, index 0 goes to 4 and index 4 goes to 3.
  ShowPage(currentCollectionID <= 0 ? count - 1 : currentCollectionID - 1);
}

void CollectionPanel::PlayButtonSound() {
  if (auto* audio = AudioManager::Instance.get()) audio->Play("Button");
}
