/*
 * Plays sprite sheets on an image inside a TestApp and checks which frames appear, when they
 * appear and how a run ends. Sheet supplies the app, the image, the host component and callbacks
 * that log each frame with its time. The tests start runs through AnimationSheetManager, advance
 * the clock and compare the logs with hand-written lists. They also cover stopping, starting a run
 * from a completion, losing the image and an empty sheet. The last test checks list slicing in
 * SpriteSheetSO on its own.
 */
#include "gameplay/animation_sheet_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/scene/world.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/ui/image.hpp"
#include "gameplay/sprite_sheet_so.hpp"

namespace {

// At 16 frames per second a frame lasts 1/16 s, exactly four of these steps, so the time checks
// can compare doubles without drift.
constexpr double kStep = 1.0 / 64;  // exact in binary, so waits end on known frames

class Host : public engine::Component {};

// Member order matters: o is created in the world of t, and image and host are added to o, so each
// must be declared after what it uses. The callbacks capture this, so a Sheet must stay in place
// while a run can still call them.
struct Sheet {
  engine::TestApp t;
  engine::SceneObject& o = t.world().CreateObject("Sheet");
  engine::Image& image = o.AddComponent<engine::Image>();
  Host& host = o.AddComponent<Host>();
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  std::vector<int> frames;        // as onRun saw them
  std::vector<int> shown;         // the sprite on the image after each onRun
  std::vector<double> frameTimes; // since the start
  double completedAt = -1;
  int completions = 0;
  double start = 0;

  explicit Sheet(int count) {
    for (int i = 0; i < count; ++i) {
      auto s = std::make_shared<engine::Sprite>();
      // The name is the sprite's index, which lets OnRun turn the sprite on the image back into a
      // number.
      s->name = std::to_string(i);
      sprites.push_back(s);
    }
  }
  double now() { return t.app().time().time() - start; }
  AnimationSheetManager::FrameCallback OnRun() {
    return [this](int f) {
      frames.push_back(f);
      shown.push_back(std::stoi(image.sprite->name));
      frameTimes.push_back(now());
    };
  }
  AnimationSheetManager::CompleteCallback OnComplete() {
    return [this] {
      ++completions;
      completedAt = now();
    };
  }
};

// In the time form, 8 sprites over 2 s give an interval of 2 / 8 = 0.25 s. A finite run completes
// after frames times interval: 8 frames at 1/16 s end at 0.5 s, one interval after the last frame
// appeared at 0.4375 s.
struct Case {
  const char* name;
  int sprites;
  bool timeForm;  // rate given as the time of one pass
  float rate;     // frames per second, or seconds per pass
  int loop;
  LoopType type;
  // Yoyo shows the end frame twice where it turns: 3 sprites give 0 1 2, then 2 1 0, then 0 1 2.
  std::vector<int> frames;
  double interval;
  double completion;  // seconds after the start; -1: never
};

TEST(AnimationSheetManager, FramesAndCompletionFollowTheRunsSettings) {
  const std::vector<Case> cases = {
      {"restart, 2 passes", 4, false, 16, 2, LoopType::Restart, {0, 1, 2, 3, 0, 1, 2, 3}, 1.0 / 16, 0.5},
      {"yoyo, 2 passes", 4, false, 16, 2, LoopType::Yoyo, {0, 1, 2, 3, 3, 2, 1, 0}, 1.0 / 16, 0.5},
      {"time form: 8 sprites in 2 s", 8, true, 2, 1, LoopType::Restart, {0, 1, 2, 3, 4, 5, 6, 7}, 0.25, 2.0},
      {"one sprite, one pass", 1, false, 16, 1, LoopType::Restart, {0}, 1.0 / 16, 1.0 / 16},
      {"yoyo with 3 sprites, endless", 3, false, 16, -1, LoopType::Yoyo, {0, 1, 2, 2, 1, 0, 0, 1, 2}, 1.0 / 16, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet s(c.sprites);
    s.start = s.t.app().time().time();
    engine::RoutineHandle h =
        c.timeForm ? AnimationSheetManager::PlayAnimationTime(&s.image, s.sprites, c.rate, &s.host, s.OnRun(),
                                                              s.OnComplete(), false, c.loop, c.type)
                   : AnimationSheetManager::PlayAnimationFPS(&s.image, s.sprites, c.rate, &s.host, s.OnRun(),
                                                             s.OnComplete(), false, c.loop, c.type);
    ASSERT_EQ(s.frames.size(), 1u) << "frame 0 is shown inside the start call";
    EXPECT_EQ(s.image.sprite, s.sprites[0]);
    while (s.frames.size() < c.frames.size() && s.now() < 10) s.t.Step(kStep);
    s.t.Step(kStep);
    // Running half a second past the completion would expose an extra frame or a second
    // completion; an endless run gets 3 s to show that it goes on.
    const double horizon = c.completion < 0 ? 3.0 : c.completion + 0.5;
    while (s.now() < horizon) s.t.Step(kStep);

    if (c.completion < 0) {
      EXPECT_EQ(s.completions, 0);
      EXPECT_TRUE(h.running());
      // By 3 s an endless run has logged more frames than the case lists, so only the beginning is
      // compared.
      s.frames.resize(c.frames.size());
      EXPECT_EQ(s.frames, c.frames);
      continue;
    }
    EXPECT_EQ(s.frames, c.frames);
    EXPECT_EQ(s.shown, c.frames) << "the frame passed to onRun is the one on screen";
    for (size_t i = 0; i < s.frameTimes.size(); ++i) EXPECT_DOUBLE_EQ(s.frameTimes[i], static_cast<double>(i) * c.interval);
    EXPECT_EQ(s.completions, 1);
    EXPECT_DOUBLE_EQ(s.completedAt, c.completion);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(s.image.sprite, s.sprites[static_cast<size_t>(c.frames.back())]) << "the last frame stays";
  }
}

TEST(AnimationSheetManager, StoppingKeepsTheLastFrameAndIgnoresEmptyOrFinishedHandles) {
  Sheet s(4);
  auto h = AnimationSheetManager::PlayAnimationFPS(&s.image, s.sprites, 16, &s.host, s.OnRun(), s.OnComplete(), false,
                                                   -1, LoopType::Restart);
  for (int i = 0; i < 8; ++i) s.t.Step(kStep);  // two more frames
  AnimationSheetManager::StopAnimation(&s.host, h);
  AnimationSheetManager::StopAnimation(&s.host, {});
  AnimationSheetManager::StopAnimation(&s.host, h);
  s.t.RunFor(1.0);
  EXPECT_EQ(s.frames, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(s.image.sprite, s.sprites[2]);
  EXPECT_EQ(s.completions, 0);
}

TEST(AnimationSheetManager, ACompletionMayStartTheNextRunOnTheSameImage) {
  Sheet s(2);
  engine::RoutineHandle next;
  AnimationSheetManager::PlayAnimationFPS(
      &s.image, s.sprites, 16, &s.host, s.OnRun(),
      [&] { next = AnimationSheetManager::PlayAnimationFPS(&s.image, s.sprites, 16, &s.host, s.OnRun(), {}, false, -1,
                                                           LoopType::Restart); },
      false, 1, LoopType::Restart);
  // 16 steps are 0.25 s: the first run shows 0 and 1 and completes at 0.125 s, the next shows its
  // frame 0 within that completion, then 1 at 0.1875 s and 0 at 0.25 s.
  for (int i = 0; i < 16; ++i) s.t.Step(kStep);
  EXPECT_TRUE(next.running());
  EXPECT_EQ(s.frames, (std::vector<int>{0, 1, 0, 1, 0}));
}

TEST(AnimationSheetManager, RunsEndQuietlyWithTheirHostOrTargetAndRefuseEmptySheets) {
  Sheet s(3);
  auto h = AnimationSheetManager::PlayAnimationFPS(&s.image, s.sprites, 16, &s.host, s.OnRun(), s.OnComplete(), false,
                                                   -1, LoopType::Restart);
  // Only the image goes; the host lives on. The run must end before its next frame, since OnRun
  // reads the image's sprite.
  s.t.world().DestroyImmediate(&s.image);
  s.t.RunFor(0.5);
  EXPECT_EQ(s.frames.size(), 1u);
  EXPECT_FALSE(h.running());

  Sheet e(0);
  auto none = AnimationSheetManager::PlayAnimationFPS(&e.image, e.sprites, 16, &e.host, e.OnRun(), e.OnComplete(),
                                                      false, 1, LoopType::Restart);
  EXPECT_FALSE(none.running());
  EXPECT_TRUE(e.t.logs().Contains("no sprites"));
}

TEST(SpriteSheetSO, CustomListTakesBothEnds) {
  SpriteSheetSO sheet;
  for (int i = 0; i < 5; ++i) sheet.listSprites.push_back(std::make_shared<engine::Sprite>());
  EXPECT_EQ(sheet.GetCustomList(1, 3), (std::vector<std::shared_ptr<engine::Sprite>>{sheet.listSprites[1], sheet.listSprites[2], sheet.listSprites[3]}));
  EXPECT_TRUE(sheet.GetCustomList(2, 1).empty());
}

}  // namespace
