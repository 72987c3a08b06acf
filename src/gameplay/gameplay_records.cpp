/*
 * Ties the record name "SpriteSheetSO" to its C++ class in the resource store.
 */
#include "gameplay/gameplay_records.hpp"

#include "engine/store/resource_store.hpp"
#include "gameplay/sprite_sheet_so.hpp"

void RegisterGameplayRecords(engine::ResourceStore& store) {
  if (!store.HasRecordType("SpriteSheetSO")) store.RegisterRecordType<SpriteSheetSO>("SpriteSheetSO");
}
