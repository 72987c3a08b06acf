// The game's own screens in the software renderer at 1280 x 720, headless, in steady state:
// the egg screen (Food, Kiblo idle, balloons swaying, nobody tapping) and the main menu's
// intro pictures after the video. Each frame is drawn twice, by a renderer that draws only
// what changed and by one that draws every changed frame whole, so the two costs come from
// the same frames.
#include <chrono>
#include <cstdio>
#include <memory>

#include "bench_report.hpp"
#include "common/app_link.hpp"
#include "engine/backend/sdl/software_renderer.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/video/null_video_backend.hpp"
#include "platform/ads/test_ad_behaviour.hpp"
#include "platform/ads/test_ad_network.hpp"
#include "scenes/game_scenes.hpp"

namespace {

constexpr int kW = 1280, kH = 720;
constexpr int kFrames = 600;

struct Totals {
  double damageNs = 0, wholeNs = 0;
};
Totals egg_totals, intro_totals;

// The game from its first scene, with a five-second stand-in for the intro video.
struct Game {
  engine::TestApp t{engine::TestApp::Options{KIBLO_CONTENT, {}}};
  Orvik::Common::AppLink::Scope link{t.app()};
  std::shared_ptr<engine::NullVideoBackend> video = std::make_shared<engine::NullVideoBackend>();
  engine::SoftwareRenderer damage{kW, kH, t.app().log()};
  engine::SoftwareRenderer whole{kW, kH, t.app().log()};

  Game() {
    t.host().width = kW;
    t.host().height = kH;
    whole.SetDamageDrawing(false);
    engine::NullVideoBackend::Clip clip;
    clip.width = 1280;
    clip.height = 720;
    clip.length = 5;
    video->AddClip(std::string(KIBLO_CONTENT) + "/Intro/Intro.mp4", clip);
    t.app().SetVideo(video);
    // The frames measured are the game's own: the test-ad network answers no request.
    platform::ads::TestAdBehaviour quiet;
    quiet.neverAnswer = true;
    Orvik::Common::AppLink::ads()->SetBehaviour(quiet);
    GameScenes::Start(t.app());
  }
  // Frames with both drawings; their drawing times added to `totals` when given.
  void Run(double seconds, Totals* totals = nullptr, benchmark::State* state = nullptr) {
    using Clock = std::chrono::steady_clock;
    for (double s = 0; s < seconds; s += 1.0 / 60) {
      t.Step();
      auto a = Clock::now();
      damage.Draw(t.world());
      auto b = Clock::now();
      whole.Draw(t.world());
      auto c = Clock::now();
      double d = std::chrono::duration<double, std::nano>(b - a).count();
      if (totals) totals->damageNs += d, totals->wholeNs += std::chrono::duration<double, std::nano>(c - b).count();
      if (state) state->SetIterationTime(d / 1e9);
    }
  }
  // Taps as soon as the object takes it (the start-up's pace depends on a worker thread).
  void Tap(const char* path) {
    for (double s = 0; s < 10; s += 1.0 / 60) {
      if (t.Tap(path)) return Run(0.4);
      Run(1.0 / 60);
    }
    std::fprintf(stderr, "game_screen_bench: could not tap %s\n", path);
  }
};

void BM_EggScreenFrame(benchmark::State& state) {
  Game g;
  g.Run(6.5);  // the video and its fade
  for (const char* p : {"Canvas/IntroDialog/Intro 1", "Canvas/IntroDialog/Intro 2", "Canvas/IntroDialog/Intro 3"})
    g.Tap(p);
  g.Tap("Canvas/MainMenuPanel/PlayButton");
  g.Tap("Canvas/SelectThemePanel/Views/All themes/Viewport/Content/Food");
  g.Run(1);  // the fade-in
  g.Tap("Canvas/PopupPanel/CameraDialog/CloseButton");  // the face offer of a run's first egg screen
  g.Run(3);  // the popup gone, the egg in; then only Kiblo and the balloons move
  egg_totals = {};
  for (auto _ : state) g.Run(1.0 / 60, &egg_totals, &state);
}
BENCHMARK(BM_EggScreenFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kFrames);

void BM_IntroPicturesFrame(benchmark::State& state) {
  Game g;
  g.Run(6.5);  // the video and its fade
  for (int i = 0; i < 600 && !g.t.Find("Canvas/IntroDialog/Intro 1"); ++i) g.Run(1.0 / 60);
  g.Run(1);  // the pictures settled
  intro_totals = {};
  for (auto _ : state) g.Run(1.0 / 60, &intro_totals, &state);
}
BENCHMARK(BM_IntroPicturesFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kFrames);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BenchReport report;
  benchmark::RunSpecifiedBenchmarks(&report);
  report.Micros("egg_screen_frame", "BM_EggScreenFrame/iterations:600/manual_time", 700);
  report.Micros("intro_pictures_frame", "BM_IntroPicturesFrame/iterations:600/manual_time", 250);
  std::printf("ratio egg_screen_damage_vs_full: %.2fx (target <= 0.25x)\n",
              egg_totals.wholeNs > 0 ? egg_totals.damageNs / egg_totals.wholeNs : 0.0);
  std::printf("(drawn whole, the same frames: egg screen %.2f us, intro pictures %.2f us)\n",
              egg_totals.wholeNs / kFrames / 1000, intro_totals.wholeNs / kFrames / 1000);
  benchmark::Shutdown();
  return 0;
}
