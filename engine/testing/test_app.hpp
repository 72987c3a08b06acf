#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/app.hpp"
#include "engine/host/fake_host.hpp"
#include "engine/log/log_sinks.hpp"
#include "engine/time/clock.hpp"

namespace engine {

// The headless app the tests drive: a manual clock, a fake host over a fresh data folder,
// no window, and a log capture that sees every line exactly.
class TestApp {
 public:
  struct Options {
    std::filesystem::path contentDir;  // empty: none
    std::filesystem::path dataDir;     // empty: a fresh temporary folder, removed afterwards
  };
  TestApp();
  explicit TestApp(Options options);
  ~TestApp();
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  App& app() { return *app_; }
  World& world() { return app_->world(); }
  FakeHost& host() { return host_; }
  ManualClock& clock() { return clock_; }
  CaptureLogSink& logs() { return *capture_; }
  const std::filesystem::path& dataDir() const { return data_dir_; }

  // One frame, `delta` real seconds after the previous one.
  void Step(double delta = 1.0 / 60.0);
  // Frames at `fps` until `seconds` of real time have passed.
  void RunFor(double seconds, double fps = 60.0);
  // Frames until `predicate` holds or `max_seconds` pass; returns whether it held.
  template <class P>
  bool RunUntil(P predicate, double max_seconds = 10.0, double fps = 60.0) {
    for (double t = 0; t < max_seconds; t += 1.0 / fps) {
      if (predicate()) return true;
      Step(1.0 / fps);
    }
    return predicate();
  }

  // Object by path "Root/Child"; null when none.
  SceneObject* Find(const std::string& path) { return world().FindPath(path); }

  // Pointer input through the real hit test and routing, carried out at once (no frame is
  // stepped). Canvas points are canvas units from the canvas's top-left corner, y down
  // (a 1920 x 1080 sheet).
  // Press and release at the centre of the object's rectangle: true when the pointer landed
  // on the object or something below it and a handler took the press, so hidden or covered
  // objects take no taps.
  bool Tap(const std::string& path);
  // Press and release at a point: true when a handler took the press.
  bool TapAt(Vec2 canvasPoint);
  bool Press(const std::string& path);
  bool PressAt(Vec2 canvasPoint);
  void MoveTo(Vec2 canvasPoint);
  void Release();
  // Press at `from`, move to `to` in steps of one frame over `seconds` (frames run), release.
  void Drag(Vec2 from, Vec2 to, double seconds, double fps = 60.0);
  // Screen pixel at the centre of an object's rectangle (its position without one).
  Vec2 ScreenPointOf(const SceneObject& object);
  Vec2 CanvasToScreen(Vec2 canvasPoint);

 private:
  void Init(Options options);
  ManualClock clock_;
  std::filesystem::path data_dir_;
  bool owns_data_dir_ = false;
  FakeHost host_{""};
  std::shared_ptr<CaptureLogSink> capture_ = std::make_shared<CaptureLogSink>();
  std::unique_ptr<App> app_;
  Vec2 pointer_;  // screen pixels, where the test's pointer is
  bool TookPress(const SceneObject* within);
};

}  // namespace engine
