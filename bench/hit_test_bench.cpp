// A pointer hit test among 1,000 UI graphics, in the worst case: the point lies only on the
// first graphic drawn, so the test walks every node before it finds it.
#include <benchmark/benchmark.h>

#include "bench/bench_report.hpp"
#include "engine/input/input_system.hpp"
#include "engine/scene/world.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace {

constexpr int kPanels = 40, kPerPanel = 25;  // 1,000 images in 40 columns of 25

struct Scene {
  engine::TestApp app;
  engine::Vec2 point;
  Scene() {
    auto& canvas = app.world().CreateObject("Canvas");
    canvas.AddRectTransform();
    canvas.AddComponent<engine::Canvas>();
    for (int c = 0; c < kPanels; ++c) {
      auto& column = canvas.CreateChild("Column");
      column.AddRectTransform().Place({0, 1}, {48.0f * static_cast<float>(c), 0}, {48, 1080});
      for (int r = 0; r < kPerPanel; ++r) {
        auto& cell = column.CreateChild("Cell");
        cell.AddRectTransform().Place({0, 1}, {4, -4 - 43.0f * static_cast<float>(r)}, {40, 39});
        cell.AddComponent<engine::Image>();
      }
    }
    point = app.CanvasToScreen({20, 20});  // inside the very first cell only
  }
};

void BM_HitTest1000(benchmark::State& state) {
  Scene scene;
  auto& input = scene.app.app().input();
  if (!input.Raycast(scene.point)) state.SkipWithError("the first cell was not hit");
  for (auto _ : state) benchmark::DoNotOptimize(input.Raycast(scene.point));
}
BENCHMARK(BM_HitTest1000)->Unit(benchmark::kMicrosecond);

}  // namespace

KIBLO_BENCH_MAIN(report.Micros("hit_test_1000", "BM_HitTest1000", 20))
