#pragma once
#include <memory>
#include <vector>

#include "core/item.hpp"
#include "core/theme_category.hpp"
#include "engine/image/sprite.hpp"
#include "engine/store/record.hpp"

// A theme of the catalogue (record type "Theme"): its category, icon, egg shells and items.
// Its asset name is its identity (preference key, OnChangeTheme argument); shown with "_"
// as blanks.
class Theme : public engine::Record {
 public:
  // One egg shell: the whole egg with its ribbon, and the same egg once the ribbon fell off.
  struct EggShellSprite {
    std::shared_ptr<engine::Sprite> eggWithRibbonSprites;
    std::shared_ptr<engine::Sprite> eggWithoutRibbonSprites;
  };

  ThemeCategory category = ThemeCategory::Creature;
  std::shared_ptr<engine::Sprite> themeIcon;
  std::vector<EggShellSprite> eggShellSprites;
  // Filled by GameManager from the store's "_ItemsSO/<theme>" folder; what the file lists
  // is discarded.
  std::vector<std::shared_ptr<Item>> items;

  void Read(engine::RecordReader& reader) override;
};
