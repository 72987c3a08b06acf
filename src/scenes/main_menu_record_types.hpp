#pragma once

namespace engine {
class ResourceStore;
}

// The record types the main menu's components read: "IntroManager" and "VideoController".
class MainMenuRecordTypes {
 public:
  // Registers those not registered yet, so calling it again is harmless.
  static void Register(engine::ResourceStore& store);
};
