/*
 * Reads a theme's category, icon and egg shells, leaving items to GameManager::LoadCatalogue.
 */
#include "core/theme.hpp"

#include "engine/store/record_reader.hpp"

void Theme::Read(engine::RecordReader& reader) {
  // The stored integer is the enum value itself: 2 gives ToyAndEducation.
  category = static_cast<ThemeCategory>(reader.GetInt("category"));
  themeIcon = reader.GetSprite("themeIcon");
  eggShellSprites = reader.GetObjectList("eggShellSprites", [](engine::RecordReader& shell) {
    return EggShellSprite{shell.GetSprite("eggWithRibbonSprites"), shell.GetSprite("eggWithoutRibbonSprites")};
  });
}
