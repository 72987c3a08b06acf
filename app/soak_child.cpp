/*
 * Plays the app at random for a set time and measures it meanwhile. BeforeFrame carries on a drag
 * or press under way; otherwise, once the next action is due, it lets Act choose one and sets the
 * pause that follows. AfterFrame counts frames, has WatchAds look for new ads and takes the memory
 * readings until the time is up. Summary turns counts and readings into text. AfterFrame uses the
 * frame time that BeforeFrame stored, so BeforeFrame comes first.
 */
#include "app/soak_child.hpp"

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <vector>

#include "ads/zubo/interstitials_ads_format.hpp"
#include "ads/zubo/video_reward_ads_format.hpp"
#include "app/script_runner.hpp"
#include "core/game_events.hpp"
#include "engine/app/app.hpp"
#include "engine/host/host.hpp"
#include "engine/input/input_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

// Present only in a sanitizer build: the heap bytes its allocator holds for the program.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace kiblo {

namespace {
constexpr double kEarlyReading = 300;  // seconds
constexpr double kSampleEvery = 5;     // seconds of wall time
constexpr double kMedianWindow = 60;   // seconds of wall time before a reading

// The median of the samples taken in (from, to]; 0 when there is none.
double MedianRss(const std::vector<std::pair<double, double>>& samples, double from, double to) {
  std::vector<double> in;
  for (const auto& [wall, rss] : samples)
    if (wall > from && wall <= to) in.push_back(rss);
  if (in.empty()) return 0;
  // Only the middle element has to be in its sorted place, so a full sort is not needed. With an
  // even count this is the upper of the two middle values: 100, 104, 108 and 120 give 108.
  std::nth_element(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(in.size() / 2), in.end());
  return in[in.size() / 2];
}

// The local test-ad network's full screen ad, while one is up.
engine::SceneObject* AdMobScreen(engine::World& world) {
  engine::SceneObject* full = world.FindPath("TestAdScreens/FullScreen");
  return full && full->activeInHierarchy() ? full : nullptr;
}
}  // namespace

SoakChild::SoakChild(engine::App& app, double seconds, uint64_t seed)
    : app_(app), seconds_(seconds), early_at_(std::min(kEarlyReading, seconds / 2)), rng_(seed) {
  // The handler captures this object, so the destructor has to remove it, or a later egg event
  // would call into a destroyed object.
  egg_handler_ = GameEvents::OnEggOpen.Add([this] { ++eggs_; });
  next_at_ = 6;  // the intro plays first
}

SoakChild::~SoakChild() { GameEvents::OnEggOpen.Remove(egg_handler_); }

// The steady clock is not moved by changes to the system's time, so the length measured stays
// true.
double SoakChild::Wall() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

SoakChild::Memory SoakChild::ReadMemory() {
  Memory m;
  std::ifstream status("/proc/self/status");
  // The kernel gives this figure in kB. The number is read from after the six characters of the
  // label, and reading stops at the unit: 204800 kB becomes 200 MB.
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) m.rssMb = std::stod(line.substr(6)) / 1024.0;
  // The symbol is weak, so its address is null when no sanitizer is linked in, and malloc's own
  // figures are used instead.
  if (__sanitizer_get_current_allocated_bytes) {
    m.heapMb = static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
  } else {
    struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps on their own are not part of the first figure, so the second
    // is added.
    m.heapMb = static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
  }
  return m;
}

void SoakChild::TapAt(engine::Vec2 screen) {
  app_.input().PointerDown(0, screen);
  app_.input().PointerUp(0, screen);
  ++taps_;
}

bool SoakChild::TapPath(const char* path) {
  engine::SceneObject* o = app_.world().FindPath(path);
  // An inactive object counts as missing. The false result lets Act go on to another choice, as
  // nothing was tapped.
  if (!o || !o->activeInHierarchy()) return false;
  TapAt(ScriptRunner::ScreenPointOf(app_, *o));
  return true;
}

namespace {
// An object that holds a button that takes taps.
bool HoldsButton(engine::World& world, const engine::SceneObject& o) {
  for (engine::Button* b : world.FindObjectsOfType<engine::Button>())
    if (b->IsInteractable() && (&b->object() == &o || b->object().IsChildOf(o))) return true;
  return false;
}
}  // namespace

engine::SceneObject* SoakChild::Front() const {
  // The order is the priority: the first of these that is active and holds a button taking taps is
  // the front, so a full screen ad wins over a popup below it.
  static const char* const kInFront[] = {"TestAdScreens/FullScreen", "ParentalGateCanvas/Dialog", "Canvas/PopupPanel",
                                         "Canvas/FaceCapturePanel", "Canvas/CollectionPanel"};
  for (const char* path : kInFront) {
    engine::SceneObject* o = app_.world().FindPath(path);
    if (o && o->activeInHierarchy() && HoldsButton(app_.world(), *o)) return o;
  }
  // These two formats count as in front merely by existing, with no check for a button, so a
  // caller must be ready for TapSomeButton to find nothing there.
  auto inters = app_.world().FindObjectsOfType<Orvik::Ads::InterstitialsAdsFormat>();
  if (!inters.empty()) return &inters.front()->object();
  auto videos = app_.world().FindObjectsOfType<Orvik::Ads::VideoRewardAdsFormat>();
  if (!videos.empty()) return &videos.front()->object();
  return nullptr;
}

bool SoakChild::TapSomeButton(const engine::SceneObject* front) {
  const float w = static_cast<float>(app_.host().screenWidth()), h = static_cast<float>(app_.host().screenHeight());
  std::vector<engine::Vec2> points;
  for (engine::Button* b : app_.world().FindObjectsOfType<engine::Button>()) {
    if (!b->IsInteractable() || (front && &b->object() != front && !b->object().IsChildOf(*front))) continue;
    engine::Vec2 p = ScriptRunner::ScreenPointOf(app_, b->object());
    // A button whose centre lies off the screen is left out, since a tap there could not reach it.
    if (p.x >= 0 && p.y >= 0 && p.x < w && p.y < h) points.push_back(p);
  }
  if (points.empty()) return false;
  // The distribution includes both its ends, hence the minus one. On an empty list that would wrap
  // round to a huge index, so the check above has to come first.
  TapAt(points[std::uniform_int_distribution<size_t>(0, points.size() - 1)(rng_)]);
  return true;
}

// Tries its choices in order and stops at the first that did something, so each chance applies to
// what the earlier ones left. With nothing in front, no burst and both targets up, the egg gets 80
// % of the actions, the item half of the remaining 20 %, and the last 10 % reach the roll.
void SoakChild::Act() {
  std::uniform_real_distribution<double> unit(0, 1);
  const float w = static_cast<float>(app_.host().screenWidth()), h = static_cast<float>(app_.host().screenHeight());
  auto spot = [&] { return engine::Vec2{static_cast<float>(unit(rng_)) * w, static_cast<float>(unit(rng_)) * h}; };
  // What is up in front (a popup, an ad, a panel) takes the taps: a child mostly finds its
  // buttons. Otherwise the egg and its item are what a child is after; a burst goes at the egg.
  engine::SceneObject* front = Front();
  if (front && unit(rng_) < 0.8 && TapSomeButton(front)) return;
  if (!front && burst_left_ > 0) {
    if (!TapPath("Canvas/Egg")) TapAt(spot());
    return;
  }
  if (!front && unit(rng_) < 0.8 && TapPath("Canvas/Egg")) return;
  if (!front && unit(rng_) < 0.5 && TapPath("Canvas/Item")) return;
  // One roll serves the tests below, which cut it into bands: 6 % a press, 6 % a drag, 10 % a
  // random spot and 78 % some button, or a random spot when no button can be tapped.
  double roll = unit(rng_);
  if (roll < 0.06) {
    // A short press somewhere: half a second at most, never the three seconds a held answer takes.
    press_at_ = spot();
    app_.input().PointerDown(0, press_at_);
    pressed_ = true;
    release_at_ = time_ + 0.1 + unit(rng_) * 0.4;
    ++taps_;
    return;
  }
  if (roll < 0.12) {
    drag_from_ = spot();
    drag_to_ = spot();
    drag_start_ = time_;
    // Between 0.2 and 0.8 seconds; it must not be zero, because BeforeFrame divides by it.
    drag_seconds_ = 0.2 + unit(rng_) * 0.6;
    app_.input().PointerDown(0, drag_from_);
    dragging_ = true;
    return;
  }
  if (roll < 0.22 || !TapSomeButton(nullptr)) TapAt(spot());
}

void SoakChild::BeforeFrame(double time) {
  time_ = time;
  engine::InputSystem& input = app_.input();
  // A drag or a press holds pointer 0, so no new action starts until it has been released.
  if (dragging_) {
    double p = std::clamp((time - drag_start_) / drag_seconds_, 0.0, 1.0);
    engine::Vec2 at = engine::Lerp(drag_from_, drag_to_, static_cast<float>(p));
    input.PointerMove(0, at);
    if (p >= 1) {
      input.PointerUp(0, at);
      dragging_ = false;
    }
    return;
  }
  if (pressed_) {
    if (time < release_at_) return;
    input.PointerUp(0, press_at_);
    pressed_ = false;
  }
  if (time < next_at_ || done_) return;
  Act();
  std::uniform_real_distribution<double> unit(0, 1);
  if (burst_left_ > 0) {
    --burst_left_;
    next_at_ = time + 0.05 + unit(rng_) * 0.12;
  } else if (unit(rng_) < 0.08) {
    // The product is cut to a whole number from 0 to 11, so a burst has 4 to 15 further actions; a
    // draw of 0.5 gives 10. They follow each other by 0.05 to 0.17 seconds.
    burst_left_ = 4 + static_cast<int>(unit(rng_) * 12);
    next_at_ = time + 0.05;
  } else if (unit(rng_) < 0.05) {
    next_at_ = time + 5 + unit(rng_) * 20;  // watching, or looking away
  } else {
    next_at_ = time + 0.3 + unit(rng_) * 2.2;
  }
}

// Compares what is up now with what was up at the last look. An ad is counted when it goes from
// down to up, so one that stays through many looks counts once.
void SoakChild::WatchAds() {
  engine::World& world = app_.world();
  engine::SceneObject* admob = AdMobScreen(world);
  if (admob && !admob_up_) {
    engine::SceneObject* format = world.FindPath("TestAdScreens/FullScreen/Format");
    engine::Text* label = format ? format->GetComponent<engine::Text>() : nullptr;
    std::string kind = label ? label->text : "";
    if (kind == "Interstitial")
      ++admob_inters_;
    else if (kind == "Rewarded video")
      ++admob_rewarded_;
    else
      ++admob_other_;
  }
  bool inter = !world.FindObjectsOfType<Orvik::Ads::InterstitialsAdsFormat>().empty();
  bool video = !world.FindObjectsOfType<Orvik::Ads::VideoRewardAdsFormat>().empty();
  if ((admob && !admob_up_) || (inter && !zubo_inter_up_) || (video && !zubo_video_up_)) {
    // An ad came up: half the time the child watches it to the end, else it looks for the X.
    std::uniform_real_distribution<double> unit(0, 1);
    burst_left_ = 0;
    // Replaces whatever pause was set: 8 to 30 seconds to watch the ad, or 0.5 to 2.5 seconds
    // before the next tap.
    next_at_ = time_ + (unit(rng_) < 0.5 ? 8 + unit(rng_) * 22 : 0.5 + unit(rng_) * 2);
  }
  admob_up_ = admob != nullptr;
  // Adds 1 on the look where the ad first appears and 0 otherwise, so the flags below have to
  // change after these sums.
  zubo_inters_ += inter && !zubo_inter_up_;
  zubo_videos_ += video && !zubo_video_up_;
  zubo_inter_up_ = inter;
  zubo_video_up_ = video;
}

bool SoakChild::AfterFrame() {
  ++frames_;
  if (frames_ % 6 == 0) WatchAds();  // a tenth of a second: every ad stays up longer
  const double wall = Wall();
  // The number of readings so far gives the time of the next: the first is due at 300 s, the
  // second at 600 s.
  if (wall >= kEarlyReading * static_cast<double>(every_.size() + 1)) every_.push_back(ReadMemory());
  if (!done_ && wall >= next_sample_) {
    rss_samples_.emplace_back(wall, ReadMemory().rssMb);
    // Counted from this sample, not from when it was due, so a long stall is not followed by a run
    // of catch-up samples.
    next_sample_ = wall + kSampleEvery;
  }
  if (!early_read_ && wall >= early_at_) {
    early_ = ReadMemory();
    early_read_ = true;
  }
  // Both clocks must have passed the limit. A drag or press under way puts the end off, so that
  // its release is still sent.
  if (!done_ && time_ >= seconds_ && wall >= seconds_ && !dragging_ && !pressed_) {
    end_ = ReadMemory();
    ended_wall_ = wall;
    done_ = true;
  }
  return !done_;
}

std::string SoakChild::Summary() const {
  char buf[1024];
  auto minutes = [](double s) {
    char t[32];
    // The fraction of a second is dropped: 754.6 gives 12:34.
    std::snprintf(t, sizeof t, "%d:%02d", static_cast<int>(s) / 60, static_cast<int>(s) % 60);
    return std::string(t);
  };
  const Memory end = done_ ? end_ : ReadMemory();  // a run stopped early reads it now
  std::string out;
  std::snprintf(buf, sizeof buf, "soak: game time %.0f s, wall time %.0f s, frames %lld, taps %lld, eggs opened %lld\n",
                time_, done_ ? ended_wall_ : Wall(), frames_, taps_, eggs_);
  out += buf;
  std::snprintf(buf, sizeof buf,
                "soak: ads shown: admob %d (interstitial %d, rewarded %d, other %d), zubo %d (interstitial %d, video "
                "%d)\n",
                admob_inters_ + admob_rewarded_ + admob_other_, admob_inters_, admob_rewarded_, admob_other_,
                zubo_inters_ + zubo_videos_, zubo_inters_, zubo_videos_);
  out += buf;
  const std::string ended = minutes(done_ ? ended_wall_ : Wall());
  if (early_read_) {
    std::snprintf(buf, sizeof buf,
                  "soak: memory at %s: rss %.1f MB, heap %.1f MB; at the end (%s wall): rss %.1f MB, heap %.1f MB; rss "
                  "change %+.1f %%\n",
                  minutes(early_at_).c_str(), early_.rssMb, early_.heapMb, ended.c_str(), end.rssMb, end.heapMb,
                  early_.rssMb > 0 ? (end.rssMb - early_.rssMb) * 100.0 / early_.rssMb : 0.0);
  } else {
    std::snprintf(buf, sizeof buf, "soak: memory at the end (%s wall, stopped before %s): rss %.1f MB, heap %.1f MB\n",
                  ended.c_str(), minutes(early_at_).c_str(), end.rssMb, end.heapMb);
  }
  out += buf;
  // The end of the wall time is set together with the done flag, so a run stopped early has no
  // second window to sum up.
  if (early_read_ && done_) {
    // Half the early time caps the window in a short run: a 40 s run has its early reading at 20
    // s, so the window is 10 s and takes the samples after 10 s up to 20 s.
    const double window = std::min(kMedianWindow, early_at_ / 2);
    const double a = MedianRss(rss_samples_, early_at_ - window, early_at_);
    const double b = MedianRss(rss_samples_, ended_wall_ - window, ended_wall_);
    std::snprintf(buf, sizeof buf,
                  "soak: rss median, every %.0f s over the %.0f s before each reading: %.1f MB at %s, %.1f MB at the end; "
                  "change %+.1f %%\n",
                  kSampleEvery, window, a, minutes(early_at_).c_str(), b, a > 0 ? (b - a) * 100.0 / a : 0.0);
    out += buf;
  }
  if (!every_.empty()) {
    std::string rss = "soak: every 5 min, rss MB:", heap = "soak: every 5 min, heap MB:";
    for (const Memory& m : every_) {
      std::snprintf(buf, sizeof buf, " %.0f", m.rssMb);
      rss += buf;
      std::snprintf(buf, sizeof buf, " %.1f", m.heapMb);
      heap += buf;
    }
    out += rss + "\n" + heap + "\n";
  }
  return out;
}

}  // namespace kiblo
