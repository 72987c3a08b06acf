#pragma once
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/scene/event.hpp"

namespace engine {
class App;
class SceneObject;
}

namespace kiblo {

// A random child for long headless runs (--soak): taps at a child's pace, now and then in a
// burst, mostly on the egg and its item, otherwise on any button that is on the screen (themes,
// categories, album pages, the face panel, popups, ads and their close buttons), on a random
// spot, or drags across. Presses are short, so a held answer (the parental gate, the parents'
// quit corner) is never given. Along the way it counts the frames, the eggs opened and the full
// screen ads shown by each network, and reads the process's memory once early and at the end.
class SoakChild {
 public:
  // `seconds`: how long the child plays, both on the run's clock and on the wall clock (the
  // later of the two ends it). The early memory reading is at five minutes of wall time, or
  // half way through a shorter run.
  SoakChild(engine::App& app, double seconds, uint64_t seed);
  ~SoakChild();
  SoakChild(const SoakChild&) = delete;
  SoakChild& operator=(const SoakChild&) = delete;

  // `time` is the frame's time in seconds since the run began.
  void BeforeFrame(double time);
  // False once the child's time is up (the memory at the end is read then).
  bool AfterFrame();
  // The run's figures, one "soak: ..." line each.
  std::string Summary() const;

  struct Memory {
    double rssMb = 0;   // resident set of the process
    double heapMb = 0;  // heap blocks in use (the sanitizer's count under it, else malloc's)
  };
  static Memory ReadMemory();

 private:
  void Act();
  void TapAt(engine::Vec2 screen);
  bool TapPath(const char* path);
  // A button on the screen at random; only those under `front` when it is given.
  bool TapSomeButton(const engine::SceneObject* front);
  // The popup, ad or panel in front of the screen, if one is up.
  engine::SceneObject* Front() const;
  void WatchAds();
  double Wall() const;

  engine::App& app_;
  double seconds_, early_at_;
  std::mt19937_64 rng_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  double time_ = 0, next_at_ = 0, ended_wall_ = 0;
  int burst_left_ = 0;
  bool dragging_ = false;
  engine::Vec2 drag_from_, drag_to_;
  double drag_start_ = 0, drag_seconds_ = 0;
  bool pressed_ = false;
  engine::Vec2 press_at_;
  double release_at_ = 0;

  long long frames_ = 0, taps_ = 0, eggs_ = 0;
  engine::Event<>::Id egg_handler_ = 0;
  bool admob_up_ = false, zubo_inter_up_ = false, zubo_video_up_ = false;
  int admob_inters_ = 0, admob_rewarded_ = 0, admob_other_ = 0, zubo_inters_ = 0, zubo_videos_ = 0;
  Memory early_, end_;
  std::vector<Memory> every_;  // one reading per kEarlyReading of wall time
  // The resident set every few seconds of wall time (wall seconds, MB): one reading lands on
  // an ad's video or a freshly drawn screen as easily as on a quiet moment, so the minute
  // around each reading is summed up by its median too.
  std::vector<std::pair<double, double>> rss_samples_;
  double next_sample_ = 0;
  bool early_read_ = false, done_ = false;
};

}  // namespace kiblo
