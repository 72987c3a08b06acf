/*
 * Checks the game's shared events and what GameManager does when a theme change is raised. The
 * first tests cover raising without handlers, duplicate handlers, removal during a raise and the
 * handler count across GameManager's lifetime. The ThemeChange fixture then raises OnChangeTheme
 * and follows it from the selected theme to the pending load of the Gameplay scene. The events are
 * reached without an instance and outlive each test's app, so handlers must be removed before
 * their owners go.
 */
#include <gtest/gtest.h>

#include "core/game_events.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "flow/scene_fader.hpp"
#include "game_fixture.hpp"

namespace {

// A screen component that listens the way every screen does.
struct Listener : engine::Component {
  // Holds one number per handler call, so a handler registered twice shows up as a repeated value.
  std::vector<int> taps;
  void Awake() override { GameEvents::OnClickEgg.Add(this, &Listener::OnTap); }
  void OnDestroy() override { GameEvents::OnClickEgg.Remove(this, &Listener::OnTap); }
  void OnTap(int count) { taps.push_back(count); }
};

TEST(GameEvents, RaiseWithNoHandlerDoesNothing) {
  engine::TestApp t;
  // Also guards against a handler left behind by an earlier test in the same process.
  ASSERT_TRUE(GameEvents::OnEggOpen.empty());
  GameEvents::OnEggOpen.Raise();
  GameEvents::OnChangeTheme.Raise("Food");
  GameEvents::OnClickEgg.Raise(1);
  EXPECT_TRUE(t.logs().lines().empty());
}

TEST(GameEvents, HandlerAddedTwiceRunsTwiceAndLeavesWithItsComponent) {
  engine::TestApp t;
  auto& listener = t.world().CreateObject("Panel").AddComponent<Listener>();
  // Awake has already added this handler, so this is the second registration and one raise records
  // 2 twice.
  GameEvents::OnClickEgg.Add(&listener, &Listener::OnTap);
  GameEvents::OnClickEgg.Raise(2);
  EXPECT_EQ(listener.taps, (std::vector<int>{2, 2}));
  GameEvents::OnClickEgg.Remove(&listener, &Listener::OnTap);
  // Runs OnDestroy, whose own Remove must leave the event empty.
  t.world().DestroyImmediate(&listener.object());
  EXPECT_TRUE(GameEvents::OnClickEgg.empty());
}

// A handler that removes another during a raise: the raise under way completes, the next
// one no longer reaches the removed handler.
TEST(GameEvents, RemoveWhileRaising) {
  std::vector<std::string> ran;
  // Declared ahead of the first handler, which captures it by reference; the real id is filled in
  // before the first raise.
  engine::Event<>::Id second = 0;
  auto first = GameEvents::OnEggChange.Add([&] {
    ran.push_back("first");
    GameEvents::OnEggChange.Remove(second);
  });
  second = GameEvents::OnEggChange.Add([&] { ran.push_back("second"); });
  GameEvents::OnEggChange.Raise();
  // The first handler now removes an id that is already gone, which must do no harm.
  GameEvents::OnEggChange.Raise();
  GameEvents::OnEggChange.Remove(first);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "first"}));
  EXPECT_TRUE(GameEvents::OnEggChange.empty());
}

TEST(GameEvents, DuplicateGameManagerLeavesOneHandlerAndTheLastLeavesNone) {
  DataFolder data;
  GameRun run(data.path);
  run.Start();
  run.Start();  // a second GameManager: it destroys its own object
  EXPECT_EQ(GameEvents::OnChangeTheme.size(), 1u);
  EXPECT_EQ(run.t.world().roots().size(), 1u);
  run.t.world().DestroyImmediate(&GameManager::Instance->object());
  EXPECT_TRUE(GameEvents::OnChangeTheme.empty());
  EXPECT_FALSE(GameManager::Instance);
}

struct ThemeChange : ::testing::Test {
  DataFolder data;
  GameRun run{data.path};
  engine::Image* fade = nullptr;
  int gameplayLoads = 0;

  void SetUp() override {
    // Registered before the game starts; the scene builds nothing and only counts its loads.
    run.t.app().scenes().Register("Gameplay", [this](engine::World&) { ++gameplayLoads; });
    run.Start();
  }
  void AddFader() {
    run.t.world().Build([&] {
      auto& o = run.t.world().CreateObject("Fader");
      fade = &o.AddComponent<engine::Image>();
      fade->color = engine::Color::Black();
      // The fader gets its image inside the Build callback, and the image starts out black.
      o.AddComponent<SceneFader>().img = fade;
      return &o;
    });
  }
};

TEST_F(ThemeChange, SelectsTheThemeAndFadesToGameplay) {
  AddFader();
  run.t.RunFor(0.25);
  EXPECT_GT(fade->color.a, 0.05f);  // still on its way out of black
  // 0.25 + 0.3 = 0.55 s in all, by which time the fade must be complete.
  run.t.RunFor(0.3);
  EXPECT_NEAR(fade->color.a, 0, 1e-4);  // the scene came out of black
  GameEvents::OnChangeTheme.Raise("Animal");
  auto* game = GameManager::Instance.get();
  ASSERT_TRUE(game->currentTheme);
  EXPECT_EQ(game->currentTheme->name(), "Animal");
  EXPECT_EQ(game->currentThemeID, 1);
  EXPECT_EQ(game->currentThemeItems, game->currentTheme->items);
  EXPECT_EQ(game->eggShellSprites.size(), game->currentTheme->eggShellSprites.size());
  EXPECT_TRUE(run.t.app().scenes().loadPending());  // asked in the same call
  // The load asked for above is carried out in this frame, which also removes the objects that are
  // not persistent.
  run.t.Step();
  EXPECT_EQ(gameplayLoads, 1);
  EXPECT_TRUE(GameManager::Instance);  // persistent
  EXPECT_FALSE(SceneFader::Instance);  // went with its scene
}

TEST_F(ThemeChange, UnknownNameKeepsTheCurrentTheme) {
  GameEvents::OnChangeTheme.Raise("Nowhere");  // no current theme yet: nothing happens
  EXPECT_FALSE(GameManager::Instance->currentTheme);
  EXPECT_FALSE(run.t.app().scenes().loadPending());
  AddFader();
  GameEvents::OnChangeTheme.Raise("Car");
  // Carries out the load for Car, so the pending load checked at the end can only come from the
  // second raise.
  run.t.Step();
  GameEvents::OnChangeTheme.Raise("Nowhere");
  EXPECT_EQ(GameManager::Instance->currentTheme->name(), "Car");
  EXPECT_TRUE(run.t.app().scenes().loadPending());
}

}  // namespace
