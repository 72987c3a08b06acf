#pragma once

namespace engine {
class App;
}

// Everything the game adds to an app before its first frame: the record types its content
// uses, its templates and its three scenes. The executable and the tests call it the same way.
class GameScenes {
 public:
  static constexpr const char* First = "First";
  static constexpr const char* MainMenu = "MainMenu";
  static constexpr const char* Gameplay = "Gameplay";

  static void Register(engine::App& app);
  // Register, then request the first scene (it is built at the next frame).
  static void Start(engine::App& app);
};
