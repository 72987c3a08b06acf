/*
 * Reads an item's sprite and two sounds; itemTheme is left for GameManager::LoadCatalogue to set.
 */
#include "core/item.hpp"

#include "engine/store/record_reader.hpp"

void Item::Read(engine::RecordReader& reader) {
  itemSprite = reader.GetSprite("itemSprite");
  auto sound = reader.GetObject("itemSound");
  itemSound = Sound::Read(sound);
  auto voice = reader.GetObject("itemVoice");
  itemVoice = Sound::Read(voice);
}
