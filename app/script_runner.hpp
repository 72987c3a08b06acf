#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/script.hpp"

namespace engine {
class App;
class SceneObject;
}  // namespace engine

namespace kiblo {

// Plays a script into a running app, frame by frame: pointer actions are queued before the
// frame they fall in (pointer 0, like the mouse), screenshots are taken once that frame is
// drawn. The run ends after a quit, after the last action, or at a tap on a path that
// matches nothing (an error naming the path).
class ScriptRunner {
 public:
  enum class Status { Running, Done, Failed };
  static constexpr int kMissingObjectExitCode = 3;

  using Screenshot = std::function<bool(const std::filesystem::path&)>;
  ScriptRunner(engine::App& app, Script script, Screenshot screenshot);

  // `time` is the frame's time in seconds since the run began.
  void BeforeFrame(double time);
  Status AfterFrame();
  const std::string& error() const { return error_; }

  // The screen point at the centre of an object's rectangle (its position without one).
  static engine::Vec2 ScreenPointOf(engine::App& app, const engine::SceneObject& object);

 private:
  engine::Vec2 ToScreen(engine::Vec2 canvas) const;

  engine::App& app_;
  Script script_;
  Screenshot screenshot_;
  size_t next_ = 0;
  std::vector<std::filesystem::path> shots_;
  bool quit_ = false, failed_ = false;
  std::string error_;
  bool dragging_ = false;
  engine::Vec2 drag_from_, drag_to_;
  double drag_start_ = 0, drag_seconds_ = 0;
};

}  // namespace kiblo
