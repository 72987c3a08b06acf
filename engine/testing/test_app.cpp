/*
 * Runs a whole App for a test, with a clock moved by hand and a simulated pointer. Step advances
 * the clock and then runs one frame, so time stands still between steps. The pointer methods send
 * events for pointer 0 and dispatch them at once, without a frame; pointer_ keeps the last screen
 * position, so Release lifts where the press or move ended.
 */
#include "engine/testing/test_app.hpp"

#include <unistd.h>

#include <atomic>
#include <cmath>

#include "engine/input/input_system.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

TestApp::TestApp() { Init({}); }
TestApp::TestApp(Options options) { Init(std::move(options)); }

void TestApp::Init(Options options) {
  static std::atomic<int> counter{0};
  if (options.dataDir.empty()) {
    // Process id and counter keep apart test processes running side by side and several TestApps
    // in one process. The folder is emptied first, as an earlier process may have had the same id.
    data_dir_ = std::filesystem::temp_directory_path() /
                ("kiblo-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(data_dir_);
    owns_data_dir_ = true;
  } else {
    data_dir_ = options.dataDir;
  }
  std::filesystem::create_directories(data_dir_);
  host_.SetDataPaths(data_dir_, options.contentDir);
  AppOptions app_options;
  app_options.contentDir = options.contentDir;
  app_ = std::make_unique<App>(clock_, host_, app_options);
  app_->log().AddSink(capture_);
  if (std::getenv("KIBLO_TEST_LOG")) app_->log().AddSink(std::make_shared<ConsoleLogSink>());
}

TestApp::~TestApp() {
  // The app goes before its data folder, which it may still use while closing. A folder given by
  // the caller is left alone.
  app_.reset();
  if (owns_data_dir_) {
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }
}

void TestApp::Step(double delta) {
  clock_.Advance(delta);
  app_->RunFrame();
}

void TestApp::RunFor(double seconds, double fps) {
  // Rounds to whole frames of 1/fps: 0.99 s at 10 fps is 9.9, so 10 frames and 1.0 s pass.
  long frames = std::lround(seconds * fps);
  for (long i = 0; i < frames; ++i) Step(1.0 / fps);
}

Vec2 TestApp::CanvasToScreen(Vec2 canvasPoint) {
  return Camera::MainMapping(app_->context()).TopLeftCanvasToScreen(canvasPoint);
}

Vec2 TestApp::ScreenPointOf(const SceneObject& object) {
  Vec3 local = object.rectTransform() ? Vec3(object.rectTransform()->rect().center()) : Vec3{};
  Vec2 world = object.transform().localToWorld().Apply(local).xy();
  Canvas* canvas = Canvas::RootCanvasOf(object);
  ScreenMapping m = canvas ? canvas->mapping() : Camera::MainMapping(app_->context());
  return m.WorldToScreen(world);
}

// With `within`, the press must have hit that object or a descendant, so one taken by something
// covering it gives false.
bool TestApp::TookPress(const SceneObject* within) {
  const auto& press = app_->input().lastPress();
  SceneObject* hit = press.hit.get();
  if (!press.handler) return false;
  return !within || (hit && (hit == within || hit->IsChildOf(*within)));
}

bool TestApp::PressAt(Vec2 canvasPoint) {
  pointer_ = CanvasToScreen(canvasPoint);
  app_->input().PointerDown(0, pointer_);
  app_->input().Dispatch();
  return TookPress(nullptr);
}

bool TestApp::Press(const std::string& path) {
  SceneObject* o = Find(path);
  if (!o) return false;
  pointer_ = ScreenPointOf(*o);
  app_->input().PointerDown(0, pointer_);
  app_->input().Dispatch();
  return TookPress(o);
}

void TestApp::MoveTo(Vec2 canvasPoint) {
  pointer_ = CanvasToScreen(canvasPoint);
  app_->input().PointerMove(0, pointer_);
  app_->input().Dispatch();
}

void TestApp::Release() {
  app_->input().PointerUp(0, pointer_);
  app_->input().Dispatch();
}

bool TestApp::Tap(const std::string& path) {
  bool took = Press(path);
  Release();
  return took;
}

bool TestApp::TapAt(Vec2 canvasPoint) {
  bool took = PressAt(canvasPoint);
  Release();
  return took;
}

void TestApp::Drag(Vec2 from, Vec2 to, double seconds, double fps) {
  PressAt(from);
  // At least one move is sent, even for zero seconds. With 4 frames f is 0.25, 0.5, 0.75 and 1, so
  // the last move lands on `to`.
  long frames = std::max(1L, std::lround(seconds * fps));
  for (long i = 1; i <= frames; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(frames);
    pointer_ = CanvasToScreen(Lerp(from, to, f));
    app_->input().PointerMove(0, pointer_);
    Step(1.0 / fps);
  }
  Release();
}

}  // namespace engine
