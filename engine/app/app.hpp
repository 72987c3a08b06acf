#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/routine/routine_scheduler.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/time.hpp"

namespace engine {

class AudioSystem;
class CameraSystem;
class Host;
class HttpClient;
class InputSystem;
class PreferenceStore;
class Renderer;
class ResourceStore;
class TweenRunner;
class UiRegistry;
class VideoBackend;

struct AppOptions {
  std::filesystem::path contentDir;                   // the resource store's root
  std::string preferencesFile = "preferences.json";  // inside the host's persistent data folder
  // Attached to the log before anything else is made, so the lines of the stores' first
  // reads (a damaged progress file set aside) reach them too.
  std::vector<std::shared_ptr<LogSink>> logSinks;
};

// The running app: owns everything a frame needs and runs the frames. Components reach the
// systems through the context it fills (Component::context()), never the app itself.
//
// One frame, in this order:
//   1. carry out pending scene loads
//   2. advance time (game time scaled and clamped, real time, frame count)
//   3. dispatch input (pointer events to the UI); poll HTTP transfers and camera feeds
//   4. fixed steps for the game time that has accumulated
//   5. Start of newly running components, then Update
//   6. resume frame routines that are due
//   7. update tweens
//   8. LateUpdate
//   9. draw
//  10. resume routines waiting for the end of the frame
//  11. carry out deferred destroys
class App {
 public:
  App(Clock& clock, Host& host, AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Log& log() { return log_; }
  Time& time() { return time_; }
  Clock& clock() { return clock_; }
  Host& host() { return host_; }
  World& world() { return *world_; }
  EngineContext& context() { return context_; }
  SceneManager& scenes() { return *scenes_; }
  TemplateRegistry& templates() { return *templates_; }
  RoutineScheduler& routines() { return *routines_; }
  TweenRunner& tweens() { return *tweens_; }
  InputSystem& input() { return *input_; }
  UiRegistry& ui() { return *ui_; }
  PreferenceStore& prefs() { return *prefs_; }
  ResourceStore& resources() { return *resources_; }

  // Sound and video output. A new app has the null ones (silent sounds timed by real time;
  // videos only from clips registered with the null backend); the desktop build sets the
  // real backends. Setting null goes back to the null one.
  AudioSystem& audio() { return *audio_; }
  void SetAudio(std::shared_ptr<AudioSystem> audio);
  VideoBackend& video() { return *video_; }
  void SetVideo(std::shared_ptr<VideoBackend> video);

  // Null in a headless run: nothing is drawn.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  // Null until the executable or a test installs one; both are polled once per frame,
  // right after input.
  void SetHttp(HttpClient* http) { context_.slots.http = http; }
  HttpClient* http() const { return context_.slots.http; }
  void SetCamera(CameraSystem* camera) { context_.slots.camera = camera; }
  CameraSystem* camera() const { return context_.slots.camera; }

  void RunFrame();
  // The app goes to or comes back from the background: components hear of it and the
  // preference store is saved when it goes.
  void Pause(bool paused);
  // Tells components, saves preferences and destroys every object.
  void Quit();
  void RequestQuit() { quit_requested_ = true; }
  bool quitRequested() const { return quit_requested_; }

 private:
  template <class F>
  void Phase(const char* what, F&& fn);

  Clock& clock_;
  Host& host_;
  Log log_;
  Time time_;
  std::shared_ptr<AudioSystem> audio_;  // before world_: components' voices go first
  std::shared_ptr<VideoBackend> video_;
  EngineContext context_;
  std::unique_ptr<UiRegistry> ui_;  // before world_: components unregister as they go
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<TemplateRegistry> templates_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenRunner> tweens_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<ResourceStore> resources_;
  Renderer* renderer_ = nullptr;
  double last_clock_ = 0;
  bool quit_requested_ = false;
  bool quit_done_ = false;
};

}  // namespace engine
