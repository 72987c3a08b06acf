/*
 * Reads the catalogue's theme references and the shared sprites by field name, for
 * GameManager::Configure to copy.
 */
#include "core/game_manager_record.hpp"

#include "engine/store/record_reader.hpp"

void GameManagerRecord::Read(engine::RecordReader& reader) {
  themes = reader.GetRecordList<Theme>("themes");
  eggCrackedMasks = reader.GetSpriteList("eggCrackedMasks");
  collectionButtonSprite = reader.GetSpriteList("collectionButtonSprite");
  lockSprite = reader.GetSpriteList("lockSprite");
  kibloSadSprite = reader.GetSprite("kibloSadSprite");
}
