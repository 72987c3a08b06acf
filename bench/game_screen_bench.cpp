// The game's own screens in the software renderer at 1280 x 720, headless, in steady state:
// the egg screen (Food, Kiblo idle, balloons swaying, nobody tapping) and the main menu's
// intro pictures after the video.
//
// The egg screen's ratio compares a run drawn only where it changed with the same frames
// drawn whole: the same game played twice from the same seed, each run by one renderer, as
// the game draws (one frame after the other). The last frames of the two runs are compared
// pixel for pixel, which shows that they were the same frames. Drawn both at once, each
// frame by both renderers in turn, every damage frame follows a whole redraw that has
// pushed its pictures out of the processor's caches, which the game never does: that
// figure is printed as well, for comparison.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_report.hpp"
#include "common/app_link.hpp"
#include "common/random_master.hpp"
#include "engine/image/texture.hpp"
#include "engine/backend/sdl/software_renderer.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/video/null_video_backend.hpp"
#include "gameplay/gameplay_panel.hpp"
#include "platform/ads/test_ad_behaviour.hpp"
#include "platform/ads/test_ad_network.hpp"
#include "scenes/game_scenes.hpp"

namespace {

constexpr int kW = 1280, kH = 720;
constexpr int kFrames = 600;

struct Totals {
  double damageNs = 0, wholeNs = 0;
};
Totals egg_apart, egg_together, intro_totals;
std::shared_ptr<engine::Texture> egg_last_damage, egg_last_whole;

// Which renderers draw each frame.
enum class Drawing { kDamage, kWhole, kBoth };

// The game from its first scene, with a five-second stand-in for the intro video.
struct Game {
  GameplayPanel::RepeatableDraws draws{1};  // the same background, egg and item in every run
  engine::TestApp t{engine::TestApp::Options{KIBLO_CONTENT, {}}};
  Orvik::Common::AppLink::Scope link{t.app()};
  std::shared_ptr<engine::NullVideoBackend> video = std::make_shared<engine::NullVideoBackend>();
  std::unique_ptr<engine::SoftwareRenderer> damage, whole;

  explicit Game(Drawing drawing) {
    Orvik::Common::RandomMaster::Seed(1);
    if (drawing != Drawing::kWhole) damage = std::make_unique<engine::SoftwareRenderer>(kW, kH, t.app().log());
    if (drawing != Drawing::kDamage) {
      whole = std::make_unique<engine::SoftwareRenderer>(kW, kH, t.app().log());
      whole->SetDamageDrawing(false);
    }
    t.host().width = kW;
    t.host().height = kH;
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
  // Frames drawn by the renderers there are; their drawing times added to `totals` when
  // given, and the first renderer's given to `state`.
  void Run(double seconds, Totals* totals = nullptr, benchmark::State* state = nullptr) {
    using Clock = std::chrono::steady_clock;
    for (double s = 0; s < seconds; s += 1.0 / 60) {
      t.Step();
      double d = 0, w = 0;
      if (damage) {
        auto a = Clock::now();
        damage->Draw(t.world());
        d = std::chrono::duration<double, std::nano>(Clock::now() - a).count();
      }
      if (whole) {
        auto a = Clock::now();
        whole->Draw(t.world());
        w = std::chrono::duration<double, std::nano>(Clock::now() - a).count();
      }
      if (totals) totals->damageNs += d, totals->wholeNs += w;
      if (state) state->SetIterationTime((damage ? d : w) / 1e9);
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

// The egg screen after the face offer is closed: then only Kiblo and the balloons move.
void ToEggScreen(Game& g) {
  g.Run(6.5);  // the video and its fade
  for (const char* p : {"Canvas/IntroDialog/Intro 1", "Canvas/IntroDialog/Intro 2", "Canvas/IntroDialog/Intro 3"})
    g.Tap(p);
  g.Tap("Canvas/MainMenuPanel/PlayButton");
  g.Tap("Canvas/SelectThemePanel/Views/All themes/Viewport/Content/Food");
  g.Run(1);  // the fade-in
  g.Tap("Canvas/PopupPanel/CameraDialog/CloseButton");  // the face offer of a run's first egg screen
  g.Run(3);  // the popup gone, the egg in
}

void BM_EggScreenFrame(benchmark::State& state) {
  Game g(Drawing::kDamage);
  ToEggScreen(g);
  egg_apart.damageNs = 0;
  for (auto _ : state) g.Run(1.0 / 60, &egg_apart, &state);
  egg_last_damage = g.damage->Snapshot();
}
BENCHMARK(BM_EggScreenFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kFrames);

void BM_EggScreenWholeFrame(benchmark::State& state) {
  Game g(Drawing::kWhole);
  ToEggScreen(g);
  egg_apart.wholeNs = 0;
  for (auto _ : state) g.Run(1.0 / 60, &egg_apart, &state);
  egg_last_whole = g.whole->Snapshot();
}
BENCHMARK(BM_EggScreenWholeFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kFrames);

void BM_EggScreenBothAtOnce(benchmark::State& state) {
  Game g(Drawing::kBoth);
  ToEggScreen(g);
  egg_together = {};
  for (auto _ : state) g.Run(1.0 / 60, &egg_together, &state);
}
BENCHMARK(BM_EggScreenBothAtOnce)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(kFrames);

// Pixels that differ between two snapshots of the same size; -1 when there are none to compare.
long Differing(const std::shared_ptr<engine::Texture>& a, const std::shared_ptr<engine::Texture>& b) {
  if (!a || !b || a->pixels().size() != b->pixels().size()) return -1;
  long n = 0;
  for (size_t i = 0; i < a->pixels().size(); i += 4)
    n += a->pixels()[i] != b->pixels()[i] || a->pixels()[i + 1] != b->pixels()[i + 1] ||
         a->pixels()[i + 2] != b->pixels()[i + 2] || a->pixels()[i + 3] != b->pixels()[i + 3];
  return n;
}

void BM_IntroPicturesFrame(benchmark::State& state) {
  Game g(Drawing::kBoth);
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
              egg_apart.wholeNs > 0 ? egg_apart.damageNs / egg_apart.wholeNs : 0.0);
  std::printf("(drawn whole, the same frames: egg screen %.2f us, intro pictures %.2f us; the last egg screen "
              "frames of the two runs differ in %ld pixels)\n",
              egg_apart.wholeNs / kFrames / 1000, intro_totals.wholeNs / kFrames / 1000,
              Differing(egg_last_damage, egg_last_whole));
  std::printf("(each frame drawn by both renderers in turn: egg screen %.2f us against %.2f us whole, %.2fx)\n",
              egg_together.damageNs / kFrames / 1000, egg_together.wholeNs / kFrames / 1000,
              egg_together.wholeNs > 0 ? egg_together.damageNs / egg_together.wholeNs : 0.0);
  benchmark::Shutdown();
  return 0;
}
