#pragma once
#include <memory>

#include "core/sound.hpp"
#include "engine/image/sprite.hpp"
#include "engine/store/record.hpp"

class Theme;

// A collectable item (record type "Item"). Its asset name is its identity: the preference
// key of its progress and the name shown under it.
class Item : public engine::Record {
 public:
  // The theme whose folder held the item, set when the catalogue loads. Weak: the theme
  // holds its items, and a cycle would keep both alive for ever.
  std::weak_ptr<Theme> itemTheme;
  std::shared_ptr<engine::Sprite> itemSprite;
  Sound itemSound;  // carried by the record; nothing plays it
  // The item's name, spoken after the reveal's cheer; no clip when the content has none.
  Sound itemVoice;

  void Read(engine::RecordReader& reader) override;
};
