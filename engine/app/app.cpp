/*
 * Builds the systems a frame needs, publishes them to components as raw pointers in the context's
 * slots, and drives them once per RunFrame. Steps that call a system directly go through the
 * world's Guard with a label, while the world's own passes are called as they are. Ending the app,
 * by Quit or by the destructor, destroys the objects while the systems they may reach through the
 * context still exist.
 */
#include "engine/app/app.hpp"

#include "engine/audio/null_audio_system.hpp"
#include "engine/camera/camera_system.hpp"
#include "engine/host/host.hpp"
#include "engine/input/input_system.hpp"
#include "engine/net/http_client.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/ui/renderer.hpp"
#include "engine/ui/ui_registry.hpp"
#include "engine/video/null_video_backend.hpp"

namespace engine {

App::App(Clock& clock, Host& host, AppOptions options) : clock_(clock), host_(host) {
  for (auto& sink : options.logSinks) log_.AddSink(std::move(sink));
  // Fills the audio and video slots with the null backends before the world is made, so they are
  // not empty when components appear.
  SetAudio(nullptr);
  SetVideo(nullptr);
  world_ = std::make_unique<World>(context_);
  scenes_ = std::make_unique<SceneManager>(*world_, log_);
  templates_ = std::make_unique<TemplateRegistry>(*world_);
  routines_ = std::make_unique<RoutineScheduler>(time_, *world_);
  tweens_ = std::make_unique<TweenRunner>(time_, log_);
  ui_ = std::make_unique<UiRegistry>();
  input_ = std::make_unique<InputSystem>(*world_, log_, host_, *ui_);
  prefs_ = std::make_unique<PreferenceStore>(host_.persistentDataPath() / options.preferencesFile, log_);
  resources_ = std::make_unique<ResourceStore>(options.contentDir, log_, *templates_);
  EngineContext::Slots& s = context_.slots;
  s.log = &log_;
  s.time = &time_;
  s.host = &host_;
  s.scenes = scenes_.get();
  s.templates = templates_.get();
  s.routines = routines_.get();
  s.tweens = tweens_.get();
  s.input = input_.get();
  s.ui = ui_.get();
  s.prefs = prefs_.get();
  s.resources = resources_.get();
  // Starting point for the first frame's step. Left at 0, a clock already reading 5000 would make
  // the first frame advance by 5000 seconds.
  last_clock_ = clock_.Now();
}

App::~App() {
  // After Quit the objects are already gone. The world is then reset by hand because members are
  // destroyed in reverse order of declaration, which would take the scenes, routines, tweens and
  // stores away before it.
  if (!quit_done_) world_->DestroyAll();
  tweens_->KillAll(false);
  world_.reset();
}

void App::SetAudio(std::shared_ptr<AudioSystem> audio) {
  audio_ = audio ? std::move(audio) : std::make_shared<NullAudioSystem>(time_);
  // Owner and slot must change together, or components would keep reaching the replaced backend
  // through the context.
  context_.slots.audio = audio_.get();
}

void App::SetVideo(std::shared_ptr<VideoBackend> video) {
  video_ = video ? std::move(video) : std::make_shared<NullVideoBackend>();
  context_.slots.video = video_.get();
}

template <class F>
void App::Phase(const char* what, F&& fn) {
  world_->Guard(nullptr, what, std::forward<F>(fn));
}

void App::RunFrame() {
  Phase("loading a scene", [&] { scenes_->CarryOutPendingLoads(); });
  // Read after the scene loads, so the time a load takes counts towards this frame's step and not
  // the next one's.
  double now = clock_.Now();
  time_.Advance(now - last_clock_);
  last_clock_ = now;
  Phase("input", [&] { input_->Dispatch(); });
  if (HttpClient* http = context_.slots.http) Phase("http", [&] { http->Poll(); });
  if (CameraSystem* camera = context_.slots.camera) Phase("camera", [&] { camera->Poll(time_.unscaledTime()); });
  while (time_.NextFixedStep()) world_->RunFixedUpdates();
  world_->RunStarts();
  world_->RunUpdates();
  Phase("routines", [&] { routines_->ResumeDue(); });
  Phase("tweens", [&] { tweens_->Update(); });
  world_->RunLateUpdates();
  if (renderer_) Phase("drawing", [&] { renderer_->Draw(*world_); });
  Phase("end-of-frame routines", [&] { routines_->ResumeEndOfFrame(); });
  // Comes last, so objects marked for destruction stay in memory until no step of this frame can
  // touch them.
  world_->FlushDestroys();
}

void App::Pause(bool paused) {
  world_->BroadcastPause(paused);
  // Saved after the broadcast, so preferences that components set in their pause handlers are
  // included.
  if (paused) prefs_->Save();
}

void App::Quit() {
  if (quit_done_) return;
  // Set before the broadcast, so a component that calls Quit from its quit handler returns at once
  // and does not start a second shutdown.
  quit_done_ = true;
  world_->BroadcastQuit();
  prefs_->Save();
  world_->DestroyAll();
}

}  // namespace engine
