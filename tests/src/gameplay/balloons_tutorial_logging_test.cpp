/*
 * Checks timing and counts on the egg screen: a balloon's pop and return, the idle hand, and the
 * analytics events of visits and openings. Each test enters the screen through EggScreenApp, then
 * mixes touches or raised events with stretches of game time. The balloon and hand tests place
 * those stretches just before and just after the moment a change is due.
 */
#include "gameplay/balloon_controller.hpp"
#include "gameplay/egg_controller.hpp"
#include "gameplay/tutorial_controller.hpp"
#include "gameplay_fixture.hpp"

namespace egg_test {
namespace {

const std::string kBalloon = "Canvas/Balloons/Balloon 1";
const std::string kHand = "Canvas/Tutorial/Hand";
const engine::Vec2 kEmptyCorner{1880, 1050};  // nothing there takes a tap

TEST(Balloon, PopsOnceWhenTappedTwiceAndIsBackAndTappable3Point7SecondsLater) {
  EggScreenApp a;
  a.Enter();
  engine::SceneObject* balloon = a.t.Find(kBalloon);
  ASSERT_TRUE(balloon);
  const engine::Vec3 start = balloon->transform().position();
  auto* pop = balloon->GetComponent<BalloonController>()->breakImage.get();

  ASSERT_TRUE(a.t.Tap(kBalloon));
  EXPECT_FALSE(a.t.Tap(kBalloon)) << "a second tap in the same frame";
  a.t.Step();
  EXPECT_FALSE(a.t.Tap(kBalloon)) << "a second tap a frame later";
  EXPECT_TRUE(pop->object().activeSelf());
  EXPECT_EQ(a.ImageOf(kBalloon)->alpha(), 0);
  a.t.RunFor(0.55);
  EXPECT_FALSE(pop->object().activeSelf());
  EXPECT_LT(balloon->transform().position().y, start.y);
  a.t.RunFor(3.0);  // 3.57 s after the tap: still rising, not yet tappable
  EXPECT_FALSE(a.t.Tap(kBalloon));
  a.t.RunFor(0.15);  // 3.72 s
  EXPECT_NEAR(balloon->transform().position().y, start.y, 1e-4);
  EXPECT_EQ(a.ImageOf(kBalloon)->alpha(), 1);
  EXPECT_TRUE(a.t.Tap(kBalloon));
}

TEST(TutorialHand, ShowsFiveSecondsAfterTheLastTouchAndHidesOnTouch) {
  EggScreenApp a;
  a.Enter();  // 0.5 s into the visit
  EXPECT_FALSE(a.Active(kHand));
  // 0.5 + 4.3 = 4.8 s is just short of the five seconds; the next 0.3 s makes 5.1 s.
  a.t.RunFor(4.3);
  EXPECT_FALSE(a.Active(kHand));
  a.t.RunFor(0.3);
  EXPECT_TRUE(a.Active(kHand));

  a.t.PressAt(kEmptyCorner);
  a.t.Step();
  EXPECT_FALSE(a.Active(kHand)) << "hidden on touch";
  a.t.RunFor(8);
  EXPECT_FALSE(a.Active(kHand)) << "a finger held keeps it away";
  a.t.Release();
  // The five seconds count from the release, not from the press: 4.9 s is still too early, 5.1 s
  // is enough.
  a.t.RunFor(4.9);
  EXPECT_FALSE(a.Active(kHand));
  a.t.RunFor(0.2);
  EXPECT_TRUE(a.Active(kHand));

  // A finger on the egg reaches the egg, not the hand over it, and sends the hand away.
  EXPECT_TRUE(a.t.Press(kEgg));
  a.t.Step();
  EXPECT_FALSE(a.Active(kHand));
  a.t.Release();
  EXPECT_EQ(EggController::Instance->eggClickCount, 1);
}

TEST(TutorialHand, StaysAwayWhileTheAlbumIsOpen) {
  EggScreenApp a;
  a.Enter();
  // Raising the event opens the album without a touch, so the idle time goes on and is past five
  // seconds when the album closes.
  GameEvents::OnShowCollection.Raise(a.game().collectedItems);
  a.t.RunFor(6);
  EXPECT_FALSE(a.Active(kHand));
  GameEvents::OnHideCollection.Raise();
  a.t.Step();
  EXPECT_TRUE(a.Active(kHand)) << "idle all along";
}

TEST(LevelLogging, OneLevelStartPerVisitAndOneReportPerOpening) {
  EggScreenApp a;
  a.Enter();
  EXPECT_EQ(a.Events("level_start_food"), 1u);
  for (int i = 0; i < 3; ++i) a.OpenAndCollect();
  EXPECT_EQ(a.Events("level_start_food"), 1u);
  EXPECT_EQ(a.Events("open_egg_food"), 3u);

  ASSERT_TRUE(a.t.Tap(kBack));
  // Lets the change back to the menu finish, so the next Enter is a new visit.
  a.t.Step();
  a.t.Step();
  a.Enter();
  EXPECT_EQ(a.Events("level_start_food"), 2u);
  EXPECT_EQ(a.Events("open_egg_food"), 3u);
}

}  // namespace
}  // namespace egg_test
