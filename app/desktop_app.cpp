#include "app/desktop_app.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/background_pause.hpp"
#include "app/game_setup.hpp"
#include "app/kiosk_guard.hpp"
#include "app/lazy_audio_system.hpp"
#include "app/lazy_http_client.hpp"
#include "app/lazy_video_backend.hpp"
#include "app/plugin_loader.hpp"
#include "app/script_runner.hpp"
#include "app/soak_child.hpp"
#include "app/settings_file.hpp"
#include "app/parent_switches.hpp"
#include "app/sound_switches.hpp"
#include "app/stop_signal.hpp"
#include "app/window_memory.hpp"
#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/backend/camera/v4l2_camera.hpp"
#include "engine/backend/host/linux_host.hpp"
#include "engine/backend/sdl/font_locator.hpp"
#include "engine/backend/sdl/frame_pacer.hpp"
#include "engine/backend/sdl/sdl_event_pump.hpp"
#include "engine/backend/sdl/sdl_window.hpp"
#include "engine/backend/sdl/software_renderer.hpp"
#include "engine/backend/sdl/window_mode.hpp"
#include "engine/backend/sdl/window_renderer.hpp"
#include "engine/camera/synthetic_camera.hpp"
#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"
#include "platform/ads/test_ad_behaviour.hpp"
#include "platform/ads/test_ad_network.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/store/atomic_file.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/time/clock.hpp"

namespace kiblo {

namespace {
constexpr double kScriptFrame = 1.0 / 60.0;

// The window's pixels per point and pixel size, told to the event pump and the host.
void TellScreen(engine::SdlWindow& window, engine::SdlEventPump& pump, engine::LinuxHost& host) {
  int pw = 0, ph = 0, w = 0, h = 0;
  window.PixelSize(pw, ph);
  window.PointSize(w, h);
  pump.SetScreen(w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1,
                 h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1, pw, ph);
  host.SetScreenSize(pw, ph);
}
// Whether a new file can be made in `folder` (made and removed again); errno set when not.
bool CanCreateFilesIn(const std::filesystem::path& folder) {
  // Named like a write's temporary file, so a kill right here leaves nothing for good.
  const auto probe = folder / (".write-test.tmp-" + std::to_string(::getpid()) + "-0");
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}
}  // namespace

DesktopApp::DesktopApp(LaunchOptions options, std::filesystem::path executable,
                       std::chrono::steady_clock::time_point started)
    : options_(std::move(options)), executable_(std::move(executable)), started_(started) {}

std::string DesktopApp::ContentProblem(const std::filesystem::path& content, bool searched) {
  std::error_code ec;
  if (content.empty()) {
    return "No content folder found: looked for a \"content\" folder with a FORMAT.md beside the executable and in "
           "the folders above it, and in /usr/local/share/kiblo-eggs/content and /usr/share/kiblo-eggs/content. "
           "Pass --content-dir DIR.";
  }
  std::string where = (searched ? "the content folder found at " : "the content folder ") + content.string();
  if (!std::filesystem::is_directory(content, ec)) return "Cannot use " + where + ": it is not a folder (or not there).";
  if (!std::filesystem::is_regular_file(content / "GameManager.json", ec))
    return "Cannot use " + where + ": it has no GameManager.json, so it is not the game's content.";
  return {};
}

std::filesystem::path DesktopApp::FindContent(const std::filesystem::path& executable) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::absolute(executable, ec).parent_path();
  for (int up = 0; up < 6 && !dir.empty(); ++up) {
    for (auto candidate : {dir / "content", dir / "share" / "kiblo-eggs" / "content"})
      if (std::filesystem::is_regular_file(candidate / "FORMAT.md", ec)) return candidate;
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  for (const char* installed : {"/usr/local/share/kiblo-eggs/content", "/usr/share/kiblo-eggs/content"})
    if (std::filesystem::is_directory(installed, ec)) return installed;
  return {};
}

int DesktopApp::Run() {
  const LaunchOptions& o = options_;
  PluginLoader::SetExecutable(executable_);
  auto console = std::make_shared<engine::ConsoleLogSink>();
  engine::Log log;  // lines of the backends, into the same sinks as the app's
  log.AddSink(console);

  // The data folder and its log file come first, so that every line of the run reaches both.
  std::filesystem::path data_dir = o.dataDir.empty() ? engine::LinuxHost::DefaultDataDir() : o.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  auto file_log = std::make_shared<engine::FileLogSink>(data_dir / "kiblo-eggs.log");
  // The log file may be there and writable in a folder that is not: a new file is the test.
  const bool data_ok = !ec && file_log->ok() && CanCreateFilesIn(data_dir);
  if (!data_ok) {
    std::string why = ec ? ec.message() : std::strerror(errno);
    log.Error("The data folder " + data_dir.string() + " cannot be written (" + why +
              "): progress is kept in memory for this run only, and this run has no log file (lines go to the "
              "console only)");
  } else {
    log.AddSink(file_log);
    // A run killed in the middle of a write leaves its temporary file; the next one clears them.
    const int cleared = engine::AtomicFile::RemoveLeftovers(data_dir, false) +
                        engine::AtomicFile::RemoveLeftovers(data_dir / "files", true);
    if (cleared > 0)
      log.Info("Removed " + std::to_string(cleared) + " unfinished temporary file" + (cleared == 1 ? "" : "s") +
               " left by an earlier run in " + data_dir.string());
  }
  SettingsFile::Settings settings = SettingsFile::Load(data_dir / SettingsFile::kFileName, log);
  SoundSwitches::Apply(o.muteMusic || settings.muteMusic, o.muteEffects || settings.muteEffects, log);
  ParentSwitches::Apply(settings.spokenNames, settings.parentalGate, log);

  std::filesystem::path content = o.contentDir.empty() ? FindContent(executable_) : o.contentDir;
  if (std::string problem = ContentProblem(content, o.contentDir.empty()); !problem.empty()) {
    if (!o.demo) {
      log.Error(problem);
      return kBadInputExitCode;
    }
    log.Warning(problem + " The demo runs without it.");
    content.clear();
  }

  std::optional<Script> script;
  if (!o.script.empty()) {
    std::string why;
    script = Script::Load(o.script, &why);
    if (script && script->actions.empty()) {
      script.reset();
      why = o.script.string() + " has no actions (only blank lines and comments): nothing to replay";
    }
    if (!script) {
      log.Error("Cannot run the script: " + why);
      return kBadInputExitCode;
    }
  }

  // The window comes next: it is what the player waits for.
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::WindowMode> window_mode;
  if (o.headless) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StopSignal::Install();
  } else {
    std::string window_memory_problem;
    WindowMemory::State shape =
        WindowMemory::Choose(o, WindowMemory::Load(data_dir / WindowMemory::kFileName, &window_memory_problem));
    if (!window_memory_problem.empty()) log.Warning(window_memory_problem);
    try {
      window = std::make_unique<engine::SdlWindow>(
          engine::SdlWindow::Options{"Kiblo Surprise Eggs", shape.width, shape.height, shape.fullscreen, KIBLO_APP_ID},
          log);
    } catch (const std::exception& e) {
      log.Error(std::string(e.what()) + ". Without a display, run with --headless or under xvfb-run.");
      return 1;
    }
    window_mode = std::make_unique<engine::WindowMode>(window->handle(), shape.width, shape.height);
    if (!content.empty()) window_mode->SetIcon(content / "AppIcon" / "Icon 128.png", log);
  }

  engine::LinuxHost::Options host_options;
  host_options.dataDir = data_dir;
  host_options.contentDir = content;
  host_options.makeDataDir = false;  // made above, with the one line about failing to
  if (o.network != "auto") {
    // The override stands in for the host's own look at the network interfaces.
    bool online = o.network == "online";
    host_options.networkProbe = [online] { return online; };
  }
  engine::LinuxHost host(host_options);
  host.SetLog(&log);
  engine::SdlEventPump pump;
  if (window)
    TellScreen(*window, pump, host);
  else
    host.SetScreenSize(o.width, o.height);

  std::unique_ptr<engine::Renderer> renderer;
  engine::WindowRenderer* window_renderer = nullptr;
  engine::SoftwareRenderer* headless_renderer = nullptr;
  std::filesystem::path font = engine::FontLocator::FindDefault(log);
  try {
    if (window) {
      auto r = std::make_unique<engine::WindowRenderer>(*window, log, engine::WindowRenderer::Mode::Auto, font);
      window_renderer = r.get();
      renderer = std::move(r);
    } else {
      auto r = std::make_unique<engine::SoftwareRenderer>(o.width, o.height, log, font);
      headless_renderer = r.get();
      renderer = std::move(r);
    }
  } catch (const std::exception& e) {
    log.Error(e.what());
    return 1;
  }

  bool manual = o.headless || script.has_value();
  engine::ManualClock manual_clock;
  engine::SteadyClock steady_clock;
  engine::Clock& clock = manual ? static_cast<engine::Clock&>(manual_clock) : steady_clock;

  LazyHttpClient http(log);
  std::unique_ptr<engine::CameraSystem> camera;
  // A headless run has no one in front of a camera: it films the synthetic picture.
  if (o.camera == "synthetic" || (o.camera.empty() && o.headless))
    camera = std::make_unique<engine::SyntheticCamera>(log);
  else
    camera = std::make_unique<engine::V4l2Camera>(log);

  engine::AppOptions app_options;
  app_options.contentDir = content;
  app_options.logSinks.push_back(console);
  if (data_ok) app_options.logSinks.push_back(file_log);
  engine::App app(clock, host, std::move(app_options));
  if (!data_ok) app.prefs().KeepInMemoryOnly();  // said once, above
  host.SetLog(&app.log());
  app.SetAudio(std::make_shared<LazyAudioSystem>(app.log()));
  // On the game's clock a fast machine would outrun the decoder: the video keeps to the clock.
  app.SetVideo(std::make_shared<LazyVideoBackend>(app.log(), manual));
  app.SetHttp(&http);
  app.SetCamera(camera.get());
  app.SetRenderer(renderer.get());

  // The game library's class-wide operations reach this app for the whole run.
  Orvik::Common::AppLink::Scope link(app);
  if (!o.testAds.empty()) {
    std::string why;
    if (auto behaviour = platform::ads::TestAdBehaviour::FromArgument(o.testAds, &why))
      Orvik::Common::AppLink::ads()->SetBehaviour(*behaviour);
    else
      app.log().Error(why + "; the test-ad network keeps its defaults");
  }
  std::string first = GameSetup::RegisterScenes(app, o.demo);
  app.scenes().LoadScene(first);

  // Screenshots are drawn by the software renderer: the headless one, or one made for them.
  std::unique_ptr<engine::SoftwareRenderer> shot_renderer;
  std::vector<std::filesystem::path> unwritten;  // screenshots that could not be written
  auto screenshot = [&](const std::filesystem::path& file) {
    bool ok = false;
    if (headless_renderer) {
      ok = headless_renderer->SavePng(file);
    } else {
      int w = host.screenWidth(), h = host.screenHeight();
      if (!shot_renderer || shot_renderer->width() != w || shot_renderer->height() != h)
        shot_renderer = std::make_unique<engine::SoftwareRenderer>(w, h, app.log(), font);
      shot_renderer->Draw(app.world());
      ok = shot_renderer->SavePng(file);
    }
    if (!ok) unwritten.push_back(file);
    return ok;
  };
  std::optional<ScriptRunner> runner;
  if (script) runner.emplace(app, std::move(*script), screenshot);
  std::optional<SoakChild> child;
  if (o.soakSeconds > 0) child.emplace(app, o.soakSeconds, o.soakSeed);

  // Headless runs with an end go as fast as they can; everything else keeps to time.
  bool paced = window || (o.frames < 0 && !runner && !child);
  engine::FramePacer pacer;
  // A window whose picture has not changed for a while, with nobody touching it, runs its
  // frames at kIdleRate: a waiting child's tablet should not notice. Input wakes the loop
  // at once, and the first frame that draws brings back the target rate.
  constexpr int kIdleRate = 10;
  constexpr long long kTrimEveryFrames = 120;
  constexpr auto kIdleAfter = std::chrono::milliseconds(500);
  auto last_active = engine::FramePacer::Clock::now();
  bool first_shown = false;
  engine::FramePacer::Sleeper wake_on_input = [](engine::FramePacer::Clock::time_point until) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - engine::FramePacer::Clock::now()).count();
    return left > 0 && SDL_WaitEventTimeout(nullptr, static_cast<int>(left)) == 1;
  };
  KioskGuard guard(o.kiosk);
  BackgroundPause background;
  int exit_code = 0;
  for (long long frame = 0;; ) {
    if (window) {
      engine::SdlEventPump::Result events = pump.Pump(app.input());
      if (events.quit || (events.close && guard.AllowsClose(app.log()))) break;
      if (events.input) last_active = engine::FramePacer::Clock::now();
      if (events.resized) {
        TellScreen(*window, pump, host);
        window_renderer->Resized();
        window_mode->Resized();
        // A window manager's own key may take a kiosk out of full screen: it goes back.
        if (o.kiosk && !window_mode->fullscreen()) window_mode->SetFullscreen(true, app.log());
      }
      if (events.exposed) window_renderer->Exposed();
      if (events.pause) background.Set(app, *events.pause);
    }
    if (runner) runner->BeforeFrame(static_cast<double>(frame) * kScriptFrame);
    if (child) child->BeforeFrame(static_cast<double>(frame) * kScriptFrame);
    if (manual) manual_clock.Advance(kScriptFrame);
    app.RunFrame();
    ++frame;
    // The copies a screen let go of are freed small blocks among live ones, which glibc
    // keeps: every two seconds or so their pages go back to the system (a few MB after a
    // change of screen; the walk takes well under a millisecond).
    if (frame % kTrimEveryFrames == 0) malloc_trim(0);
    KioskGuard::Command command = guard.AfterFrame(app);
    if (command == KioskGuard::Command::Quit) break;
    if (window_mode && command == KioskGuard::Command::ToggleFullscreen) window_mode->ToggleFullscreen(app.log());
    if (window_mode && command == KioskGuard::Command::LeaveFullscreen) window_mode->SetFullscreen(false, app.log());
    if (window_renderer && window_renderer->presented()) {
      last_active = engine::FramePacer::Clock::now();
      if (!first_shown) {
        first_shown = true;
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(last_active - started_).count();
        app.log().Info("First frame shown " + std::to_string(ms) + " ms after start");
      }
    }
    if (window) window->AllowScreenSleep(host.screenSleep());
    for (const auto& shot : o.screenshots)
      if (shot.frame == frame) screenshot(shot.file);
    if (runner) {
      ScriptRunner::Status status = runner->AfterFrame();
      if (status == ScriptRunner::Status::Failed) {
        app.log().Error(runner->error());
        exit_code = ScriptRunner::kMissingObjectExitCode;
        break;
      }
      if (status == ScriptRunner::Status::Done) break;
    }
    if (child && !child->AfterFrame()) break;
    if ((o.frames > 0 && frame >= o.frames) || app.quitRequested() || StopSignal::Requested()) break;
    if (paced) {
      int fps = engine::FramePacer::RateFor(app.time().targetFrameRate());
      // Frames faster than the display refreshes are never seen (a phone's display caps the
      // game's 120 the same way); an unknown refresh counts as 60.
      if (window) fps = std::min(fps, window->refreshRate() > 0 ? window->refreshRate() : 60);
      bool idle = window && !runner && engine::FramePacer::Clock::now() - last_active > kIdleAfter;
      if (idle) {
        pacer.Wait(std::min(fps, kIdleRate), false, wake_on_input);
      } else {
        bool vsync_paced = window_renderer && window_renderer->vsync() && window_renderer->presented() &&
                           window->refreshRate() == fps;
        pacer.Wait(fps, vsync_paced);
      }
    }
  }
  // A kiosk run is a classroom's: it leaves the family's window as it was.
  if (window_mode && !o.kiosk) {
    std::string why;
    WindowMemory::State shape{window_mode->windowedWidth(), window_mode->windowedHeight(), window_mode->fullscreen()};
    if (!WindowMemory::Save(data_dir / WindowMemory::kFileName, shape, &why)) app.log().Warning(why);
  }
  if (child) std::fputs(child->Summary().c_str(), stdout);
  app.Quit();
  if (!unwritten.empty()) {
    std::string list;
    for (const auto& file : unwritten) list += (list.empty() ? "" : ", ") + file.string();
    app.log().Error(std::to_string(unwritten.size()) + " screenshot" + (unwritten.size() == 1 ? "" : "s") +
                    " could not be written: " + list);
    if (exit_code == 0) exit_code = kScreenshotExitCode;
  }
  app.SetRenderer(nullptr);
  host.SetLog(&log);
  return exit_code;
}

}  // namespace kiblo
