/*
 * Shows one theme's items as an album page and unlocks that theme for a watched ad. Setup hands
 * over the theme and the canvas and must come before the first OnShowCollection, since cells,
 * lines and colours depend on the theme. Opening the album runs ViewCollection, which reads the
 * lock state, builds once, colours cells by item name and then sizes the scroll area. A cell tap
 * leads to UnlockCollectionView, whose reward writes the progress store and has the lock state
 * read again.
 */
#include "collection/collection_view_manager.hpp"

#include <algorithm>
#include <cmath>

#include "ads/ads_manager.hpp"
#include "analytics/ga_manager_custom.hpp"
#include "collection/grid_control_size.hpp"
#include "core/data_manager.hpp"
#include "core/game_events.hpp"
#include "core/game_manager.hpp"
#include "core/item.hpp"
#include "core/theme.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

// Up to 11 items get the minimum of 4; beyond that it is the rows of three, rounded up, plus one:
// 12 items give 14 / 3 = 4 rows and 5 lines, 13 give 5 rows and 6 lines. The 3 is fixed here and
// does not follow the grid's numberOfItemInRow.
int CollectionViewManager::LineCount(size_t itemCount) {
  if (itemCount <= 11) return MinLines;
  return static_cast<int>((itemCount + 2) / 3) + 1;
}

void CollectionViewManager::Awake() {
  GameEvents::OnShowCollection.Add(this, &CollectionViewManager::ViewCollection);
  GameEvents::SetupCollection.Add(this, &CollectionViewManager::SetupCollectionView);
}

void CollectionViewManager::OnDestroy() {
  GameEvents::OnShowCollection.Remove(this, &CollectionViewManager::ViewCollection);
  GameEvents::SetupCollection.Remove(this, &CollectionViewManager::SetupCollectionView);
  for (auto& cell : curThemesAllItem)
    if (auto* button = cell ? cell->GetComponent<engine::Button>() : nullptr)
      button->onClick.Remove(this, &CollectionViewManager::UnlockCollectionView);
}

void CollectionViewManager::Setup(engine::SceneObject& canvas, std::shared_ptr<Theme> pageTheme) {
  theme = std::move(pageTheme);
  if (auto* grid = itemGridControl.get()) grid->mainParent = &canvas;
}

void CollectionViewManager::ViewCollection(std::vector<std::shared_ptr<Item>>& collected) {
  SetupCollectionView();
  if (isFirstInit) {
    BuildCells();
    BuildLines();
    isFirstInit = false;
  }
  for (auto& item : collected) {
    // The list may hold items of other themes; itemTheme is weak, and an item whose theme has gone
    // locks to null and is skipped too.
    if (!item || !theme || item->itemTheme.lock() != theme) continue;
    if (std::find(curThemesCollectedItem.begin(), curThemesCollectedItem.end(), item) != curThemesCollectedItem.end())
      continue;
    curThemesCollectedItem.push_back(item);
    for (auto& cell : curThemesAllItem)
      if (cell && cell->name() == item->name())
        if (auto* image = cell->GetComponent<engine::Image>()) image->color = CollectedColor;
  }
  // Comes after BuildCells because the layout counts the cells present; the content then copies
  // the size ResetAllItems has just set.
  if (auto* grid = itemGridControl.get()) {
    grid->ResetAllItems();
    auto* gridRect = grid->object().rectTransform();
    auto* content = contentRect ? contentRect->rectTransform() : nullptr;
    if (gridRect && content) content->SetSizeDelta(gridRect->sizeDelta());
  }
}

void CollectionViewManager::BuildCells() {
  engine::SceneObject* container = itemGridControl ? &itemGridControl->object() : nullptr;
  if (!theme || !container) {
    context().log().Warning("CollectionViewManager: " + object().name() + " has no theme or no grid; no cells");
    return;
  }
  auto& templates = context().templates();
  for (auto& item : theme->items) {
    if (!item) continue;
    engine::SceneObject* cell = templates.Instantiate(cellTemplate, container);
    if (!cell) {
      context().log().Error("CollectionViewManager: no template \"" + cellTemplate + "\"; no cells");
      return;
    }
    if (auto* image = cell->GetComponent<engine::Image>()) {
      image->sprite = item->itemSprite;
      image->color = SilhouetteColor;
    }
    // ViewCollection finds the cell to colour by this name, so it must stay equal to the item's.
    cell->SetName(item->name());
    curThemesAllItem.emplace_back(cell);
    if (auto* button = cell->GetComponent<engine::Button>())
      button->onClick.Add(this, &CollectionViewManager::UnlockCollectionView);
  }
}

void CollectionViewManager::BuildLines() {
  engine::SceneObject* parent = lineTrans.get();
  if (!parent || !theme) return;
  const int lines = LineCount(theme->items.size());
  // k starts at 1, so the first line lies one spacing below the parent's origin: -390, then -780,
  // down to -1560 for four lines.
  for (int k = 1; k <= lines; ++k) {
    engine::SceneObject* line = context().templates().Instantiate(lineTemplate, parent);
    if (!line) {
      context().log().Error("CollectionViewManager: no template \"" + lineTemplate + "\"; no lines");
      return;
    }
    line->transform().SetLocalPosition({0, -LineSpacing * static_cast<float>(k), 0});
  }
}

void CollectionViewManager::SetupCollectionView() {
  if (!theme) return;
  if (DataManager::GetUnlockedTheme(theme->name()) == 1) {
    isUnlocked = true;
    if (auto* page = collectionImage.get()) page->color = CollectedColor;
    if (auto* lock = lockImage.get()) lock->object().SetActive(false);
    return;
  }
  isUnlocked = false;
  if (auto* page = collectionImage.get()) page->color = LockedColor;
  if (auto* lock = lockImage.get()) {
    lock->object().SetActive(true);
    // Index 1 needs at least two sprites; with fewer the padlock keeps the sprite it has.
    if (auto* game = GameManager::Instance.get(); game && game->lockSprite.size() > 1) lock->sprite = game->lockSprite[1];
  }
}

void CollectionViewManager::UnlockCollectionView() {
  if (isUnlocked || !theme) return;
  auto* ads = Orvik::Ads::AdsManager::Instance();
  if (!ads || !ads->HasRewardVideo()) {
    GameEvents::OnLoadAdsFailed.Raise();
    return;
  }
  // The reward may come once this page is gone (the ad screen sits over the scene): the
  // unlock is kept whatever happens, the page refreshes only while it is there.
  engine::Ref<CollectionViewManager> self = this;
  // Copied so that the reward can be stored without the page or its theme.
  std::string themeName = theme->name();
  ads->ShowRewardVideo(
      [self, themeName] {
        // Stored first, because SetupCollectionView takes the lock state from the store.
        DataManager::SetUnlockedTheme(themeName);
        if (self) self->SetupCollectionView();
        GAManagerCustom::Instance().TrackRewardAds();
      },
      nullptr);
}
