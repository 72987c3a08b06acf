/*
 * Checks that scenes are loaded by name at the start of a later frame and that templates build a
 * new tree whenever they are instantiated. The fixture registers two builder functions, whose
 * recorders write to one journal. A test then requests a load, steps the app and reads the order
 * of teardown, building and first Start from that journal.
 */
#include <gtest/gtest.h>

#include "engine/testing/test_app.hpp"
#include "recorder.hpp"

using engine::TestApp;
using engine::World;
using Journal = std::vector<std::string>;

struct SceneFixture : ::testing::Test {
  Journal j;  // outlives the app, whose shutdown still runs hooks
  TestApp t;
  void SetUp() override {
    // Registering only stores the builder. It captures the fixture and runs when the scene is
    // loaded.
    t.app().scenes().Register("One", [this](World& w) {
      auto& root = w.CreateObject("OneRoot");
      root.AddComponent<Recorder>(j, "one");
      root.CreateChild("OneChild").AddComponent<Recorder>(j, "oneChild");
    });
    t.app().scenes().Register("Two", [this](World& w) { w.CreateObject("TwoRoot").AddComponent<Recorder>(j, "two"); });
  }
};

TEST_F(SceneFixture, LoadHappensAtNextFrameWithHooksInHierarchyOrder) {
  auto& keeper = t.world().CreateObject("Keeper");
  keeper.AddComponent<Recorder>(j, "keeper");
  keeper.MarkPersistent();
  auto& doomed = t.world().CreateObject("Doomed");
  doomed.AddComponent<Recorder>(j, "doomed");
  // Drops the Awake and OnEnable lines of the two objects, so the comparison starts at the
  // request.
  j.clear();

  ASSERT_TRUE(t.app().scenes().LoadScene("One"));
  EXPECT_TRUE(j.empty()) << "nothing happens inside the request";
  EXPECT_NE(t.Find("Doomed"), nullptr);
  // The old scene is torn down first, then the new one is built, and only then do Starts run. The
  // keeper's Start is among them because this is its first frame too.
  t.Step();
  EXPECT_EQ(j, (Journal{"doomed:OnDisable", "doomed:OnDestroy", "one:Awake", "one:OnEnable", "oneChild:Awake",
                        "oneChild:OnEnable", "keeper:Start", "one:Start", "oneChild:Start"}));
  EXPECT_EQ(t.app().scenes().activeSceneName(), "One");
  EXPECT_NE(t.Find("Keeper"), nullptr) << "persistent objects survive";
  EXPECT_EQ(t.Find("Doomed"), nullptr);
}

TEST_F(SceneFixture, TwoRequestsAreCarriedOutInOrder) {
  t.app().scenes().LoadScene("One");
  t.app().scenes().LoadScene("Two");
  // One step serves both requests. The first scene is really built and then torn down again, which
  // the single OnDestroy of its root proves.
  t.Step();
  EXPECT_EQ(t.app().scenes().activeSceneName(), "Two");
  EXPECT_EQ(t.Find("OneRoot"), nullptr);
  EXPECT_NE(t.Find("TwoRoot"), nullptr);
  EXPECT_EQ(std::count(j.begin(), j.end(), "one:OnDestroy"), 1);
}

TEST_F(SceneFixture, UnknownSceneIsAnErrorLineNotACrash) {
  EXPECT_FALSE(t.app().scenes().LoadScene("Nowhere"));
  EXPECT_TRUE(t.logs().Contains("Scene 'Nowhere' couldn't be loaded"));
  // A refused request must leave the app able to run its next frame.
  t.Step();
}

TEST_F(SceneFixture, TemplatesBuildFreshTreesUnderAParent) {
  t.app().templates().Register("Popup", [this](World& w, engine::SceneObject* parent) -> engine::SceneObject& {
    auto& o = w.CreateObject("Popup", parent);
    o.AddComponent<Recorder>(j, "popup");
    return o;
  });
  auto& canvas = t.world().CreateObject("Canvas");
  // The canvas is active, so each popup's Awake runs and two copies give two lines. An unknown
  // name gives null instead of an object.
  auto* a = t.app().templates().Instantiate("Popup", &canvas);
  auto* b = t.app().templates().Instantiate("Popup", &canvas);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), &canvas);
  EXPECT_EQ(std::count(j.begin(), j.end(), "popup:Awake"), 2);
  EXPECT_EQ(t.app().templates().Instantiate("Missing"), nullptr);
}
