#pragma once

namespace engine {
class ResourceStore;
}

// The game's record types, registered with the resource store under the "type" names the
// content uses (Theme, Item, GameManager, AudioManager, GAManager).
class GameRecordTypes {
 public:
  // Registers those not registered yet, so calling it again is harmless.
  static void Register(engine::ResourceStore& store);
};
