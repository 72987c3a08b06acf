#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

class GridControlSize;
class Item;
class Theme;

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

// One album page: its theme's items on a grid of cells, collected ones in their colours, the
// others as black silhouettes, over ruled separator lines; a locked theme's page is dimmed
// with a padlock, and a tap on any of its cells offers a rewarded video that unlocks the
// theme. The cells and lines are made the first time the album opens.
class CollectionViewManager : public engine::Component {
 public:
  static constexpr engine::Color SilhouetteColor{0, 0, 0, 1};
  static constexpr engine::Color CollectedColor{1, 1, 1, 1};
  static constexpr engine::Color LockedColor{100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1};
  static constexpr float LineSpacing = 390;  // between separator lines, in lineTrans's units
  static constexpr int MinLines = 4;

  // --- editor-set -----------------------------------------------------------------------
  engine::Ref<engine::Image> collectionImage;  // the page's background, dimmed when locked
  engine::Ref<engine::Image> lockImage;
  engine::Ref<engine::SceneObject> contentRect;  // the page's scrolling content
  engine::Ref<engine::SceneObject> lineTrans;    // parent of the separator lines
  engine::Ref<GridControlSize> itemGridControl;  // on the cells' container
  std::string cellTemplate;                      // template names
  std::string lineTemplate;

  // --- run time -------------------------------------------------------------------------
  std::shared_ptr<Theme> theme;
  // The cells, in the theme's item order, each named after its item.
  std::vector<engine::Ref<engine::SceneObject>> curThemesAllItem;
  // The theme's items already shown in colour here (no duplicates).
  std::vector<std::shared_ptr<Item>> curThemesCollectedItem;
  bool isFirstInit = true;
  bool isUnlocked = true;

  // The number of separator lines for a theme of `itemCount` items.
  static int LineCount(size_t itemCount);

  // Gives the page its theme and its grid the canvas whose width it lays out by.
  void Setup(engine::SceneObject& canvas, std::shared_ptr<Theme> pageTheme);
  // OnShowCollection: refreshes the lock; the first time makes the cells and lines; colours
  // the collected items of this page's theme (never back to black); lays the grid out and
  // sizes the scrolling content to it.
  void ViewCollection(std::vector<std::shared_ptr<Item>>& collected);
  // Lock state from the progress store (also the SetupCollection handler): unlocked, a white
  // page and no padlock; locked, a page dimmed to 100/255 and the padlock.
  void SetupCollectionView();
  // A cell's tap: nothing on an unlocked page; otherwise a rewarded video whose reward
  // unlocks the theme, or OnLoadAdsFailed when none is ready.
  void UnlockCollectionView();

  void Awake() override;  // subscribes to OnShowCollection and SetupCollection
  void OnDestroy() override;

 private:
  void BuildCells();
  void BuildLines();
};
