#pragma once

namespace engine {

class AudioSystem;
class CameraSystem;
class Host;
class HttpClient;
class InputSystem;
class Log;
class PreferenceStore;
class ResourceStore;
class RoutineScheduler;
class SceneManager;
class TemplateRegistry;
class Time;
class TweenRunner;
class UiRegistry;
class VideoBackend;

// The systems a world's components reach through Component::context(). Whoever owns the
// systems (the app, or a test) fills every slot but http and camera before the first
// object is made, and keeps each system alive until the world is destroyed; a slot may be
// pointed at a new system between frames. http and camera stay null until one is installed.
class EngineContext {
 public:
  struct Slots {
    Log* log = nullptr;
    Time* time = nullptr;
    Host* host = nullptr;
    SceneManager* scenes = nullptr;
    TemplateRegistry* templates = nullptr;
    RoutineScheduler* routines = nullptr;
    TweenRunner* tweens = nullptr;
    InputSystem* input = nullptr;
    UiRegistry* ui = nullptr;
    PreferenceStore* prefs = nullptr;
    ResourceStore* resources = nullptr;
    AudioSystem* audio = nullptr;
    VideoBackend* video = nullptr;
    HttpClient* http = nullptr;
    CameraSystem* camera = nullptr;
  };
  Slots slots;

  Log& log() const { return *slots.log; }
  Time& time() const { return *slots.time; }
  Host& host() const { return *slots.host; }
  SceneManager& scenes() const { return *slots.scenes; }
  TemplateRegistry& templates() const { return *slots.templates; }
  RoutineScheduler& routines() const { return *slots.routines; }
  TweenRunner& tweens() const { return *slots.tweens; }
  InputSystem& input() const { return *slots.input; }
  UiRegistry& ui() const { return *slots.ui; }
  PreferenceStore& prefs() const { return *slots.prefs; }
  ResourceStore& resources() const { return *slots.resources; }
  AudioSystem& audio() const { return *slots.audio; }
  VideoBackend& video() const { return *slots.video; }
  HttpClient* http() const { return slots.http; }
  CameraSystem* camera() const { return slots.camera; }
};

}  // namespace engine
