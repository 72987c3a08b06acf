#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kiblo::gen {

enum class Pattern { Dots, Stripes, Zigzag, Stars, Hearts, Waves };

struct ItemSpec {
  std::string name;   // the asset name, shown to the player as it is
  std::string emoji;  // Twemoji file name; empty for pictures drawn here (Pop_It)
};

struct ThemeSpec {
  std::string name;
  int category = 0;  // Creature 0, FoodAndDrink 1, ToyAndEducation 2, Housing 3
  std::uint32_t primary = 0;
  std::uint32_t secondary = 0;
  std::uint32_t accent = 0;
  Pattern first_pattern = Pattern::Dots;
  Pattern second_pattern = Pattern::Stripes;
  std::string icon_emoji;  // empty: the icon is drawn (Pop_It)
  std::vector<ItemSpec> items;
};

// The default themes in catalogue order: the six that are open from the start come first.
class Catalogue {
 public:
  static const std::vector<ThemeSpec>& themes();
};

}  // namespace kiblo::gen
