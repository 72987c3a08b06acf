/*
 * Ties the type names used in content to the C++ record classes that read them. Both managers call
 * Register before their first load, so whichever wakes first does the work.
 */
#include "core/game_record_types.hpp"

#include "analytics/firebase_message_manager.hpp"
#include "analytics/ga_manager.hpp"
#include "core/audio_manager_record.hpp"
#include "core/game_manager_record.hpp"
#include "core/item.hpp"
#include "core/theme.hpp"
#include "engine/store/resource_store.hpp"

namespace {
template <class T>
void Add(engine::ResourceStore& store, const char* typeName) {
  // The check makes repeated calls harmless and keeps a type already registered under that name.
  if (!store.HasRecordType(typeName)) store.RegisterRecordType<T>(typeName);
}
}  // namespace

void GameRecordTypes::Register(engine::ResourceStore& store) {
  Add<Theme>(store, "Theme");
  Add<Item>(store, "Item");
  Add<GameManagerRecord>(store, "GameManager");
  Add<AudioManagerRecord>(store, "AudioManager");
  Add<Orvik::FirebaseLib::FA::GAManager>(store, "GAManager");
  Add<Orvik::FirebaseLib::FCM::FirebaseMessageManager>(store, "FirebaseMessageManager");
}
