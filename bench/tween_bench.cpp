// Updating 10,000 running tweens against evaluating their easing curves alone.
#include <vector>

#include "bench_report.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/tween_runner.hpp"

namespace {

constexpr int kCount = 10000;
constexpr double kFrame = 1.0 / 60.0;

// Each tween gets a curve of the full set in turn and a length between 1 and 3 seconds,
// looping for ever, so positions cover the whole curve as frames go by.
engine::Ease EaseOf(int i) { return static_cast<engine::Ease>(i % engine::kEaseCount); }
double DurationOf(int i) { return 1.0 + (i % 7) / 3.0; }

void BM_TweenUpdate(benchmark::State& state) {
  engine::Time time;
  engine::Log log;
  engine::TweenRunner runner(time, log);
  std::vector<float> values(kCount);
  for (int i = 0; i < kCount; ++i) {
    float* v = &values[i];
    runner.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, DurationOf(i))
        .SetEase(EaseOf(i))
        .SetLoops(-1);
  }
  for (auto _ : state) {
    time.Advance(kFrame);
    runner.Update();
  }
  benchmark::DoNotOptimize(values.data());
}
// Medians of a few repetitions: the tween side reads ~2 MB and feels other processes' memory traffic.
BENCHMARK(BM_TweenUpdate)->Repetitions(5)->ReportAggregatesOnly(true);

// The bare limit: the same curves at the same positions, written to the same floats.
void BM_EasingAlone(benchmark::State& state) {
  std::vector<float> values(kCount), from(kCount), to(kCount, 1.0f);
  std::vector<double> position(kCount), step(kCount);
  std::vector<engine::Ease> ease(kCount);
  for (int i = 0; i < kCount; ++i) ease[i] = EaseOf(i), step[i] = kFrame / DurationOf(i);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      double p = position[i] + step[i];
      if (p >= 1) p -= 1;
      position[i] = p;
      values[i] = engine::Lerp(from[i], to[i], engine::Evaluate(ease[i], static_cast<float>(p)));
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_EasingAlone)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

KIBLO_BENCH_MAIN(report.Ratio("tween_update", "BM_TweenUpdate/repeats:5_median", "BM_EasingAlone/repeats:5_median", 3))
