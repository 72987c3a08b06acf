/*
 * Drives the TweenManager facade and checks the values its tweens leave on images, texts,
 * transforms, rects, sprites and cameras. Most calls sit in two tables handed to RunCases: a row
 * holds a label, a lambda that prepares the target and starts the tween, the seconds the tween
 * should take, a check of the start state or nullptr, and a check of the end state. Velocity rows
 * get their seconds from distance over velocity, while time rows pass them in directly. The
 * remaining tests cover the lookup of the settings record and velocities of zero or below.
 */
#include <gtest/gtest.h>

#include <string>

#include "tween_manager_fixture.hpp"

namespace {

using namespace tween_test;

// The zero error count matters as much as the name and type: an instance obtained without the
// record logs an Error under the same tag, as the next test shows.
TEST_F(TweenFacade, TheRecordIsLoadedOnceFromTheContent) {
  EXPECT_EQ(&TweenManager::Instance(), &tm);
  EXPECT_EQ(tm.name(), "Tween setting");
  EXPECT_EQ(tm.type(), "TweenManager");
  EXPECT_EQ(t.logs().Count("TweenManager", LogLevel::Error), 0u);
}

// Without the record, Instance() still returns one and the same object, but it repeats the lookup
// on each call. The three Instance() calls below therefore log three errors, and Preload() adds
// none of its own.
TEST(TweenFacadeWithoutRecord, EveryAccessLooksAgainAndLogs) {
  engine::TestApp t;  // no content
  // Declared after t so that it is destroyed first, while the app it refers to still exists.
  Orvik::Common::AppLink::Scope link{t.app()};
  TweenManager& a = TweenManager::Instance();
  TweenManager::Instance().Preload();
  EXPECT_EQ(&a, &TweenManager::Instance());
  EXPECT_EQ(t.logs().Count("TweenManager: the \"Tween setting\" record is missing from the content", LogLevel::Error),
            3u);
  // The stand-in works all the same.
  auto& o = t.world().CreateObject("O");
  Tween tween = a.TweenScale(o, 2, 0.5);
  // Runs for exactly the tween's length, so the tween must be finished and inactive at the end of
  // it, not one frame later.
  t.RunFor(0.5);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(Near(o.transform().localScale(), {2, 2, 2}));
}

// The number after each starting lambda is the expected duration, |end - start| / velocity. Where
// a row passes no start, the distance is measured from the value the target holds at the time of
// the call.
TEST_F(TweenFacade, VelocityFormsLastTheDistanceOverTheVelocity) {
  // Twelve characters, counting the space and the exclamation mark. The text row below expects 12
  // * 0.05 = 0.6 s, so the last argument of TweenRunTextVelocity is seconds per letter, not
  // letters per second.
  const std::string twelve = "Hello world!";
  RunCases(
      *this,
      {
          {"fill 0.2 to 0.8 at 0.5",
           [](auto& m, auto& on) {
             // The current fill is the start: |0.8 - 0.2| / 0.5 = 1.2 s.
             on.image.fillAmount = 0.2f;
             return m.TweenFillImageVelocity(on.image, 0.8f, 0.5f);
           },
           1.2, nullptr, [](auto& on) { return Near(on.image.fillAmount, 0.8f); }},
          {"fill from a start of 1 to 0.8 at 0.5",
           [](auto& m, auto& on) {
             // This fill must be ignored, because the call passes its own start of 1: |0.8 - 1| /
             // 0.5 = 0.4 s. Measured from 0.2 the tween would take 1.2 s.
             on.image.fillAmount = 0.2f;
             return m.TweenFillImageVelocity(on.image, 1.0f, 0.8f, 0.5f);
           },
           0.4, [](auto& on) { return on.image.fillAmount == 1.0f; },
           [](auto& on) { return Near(on.image.fillAmount, 0.8f); }},
          {"scale from a start of 2 to 1 at 2",
           [](auto& m, auto& on) { return m.TweenScaleVelocity(on.trans, 2.0f, 1.0f, 2.0f); }, 0.5,
           [](auto& on) { return on.t().localScale() == Vec3(2, 2, 2); },
           [](auto& on) {
             // |1 - 2| / 2 = 0.5 s; a shrinking scale gives a positive time as well.
             return Near(on.t().localScale(), {1, 1, 1});
           }},
          {"scale from the current x",
           [](auto& m, auto& on) {
             // Only x sets the time: |1 - 3| / 4 = 0.5 s. Measured on y or z it would be |1 - 9| /
             // 4 = 2 s.
             on.t().SetLocalScale({3, 9, 9});
             return m.TweenScaleVelocity(on.trans, 1.0f, 4.0f);
           },
           0.5, nullptr,
           [](auto& on) {
             // All three axes arrive together, although y and z had further to go than the x that
             // set the duration.
             return Near(on.t().localScale(), {1, 1, 1});
           }},
          {"local move (0, 0, 0) to (3, 4, 0) at 5",
           [](auto& m, auto& on) { return m.TweenMoveVelocity(on.trans, Vec3(3, 4, 0), 5.0f, true); }, 1.0, nullptr,
           [](auto& on) {
             // The distance is the length of the vector, sqrt(9 + 16) = 5, so 5 / 5 = 1 s. The
             // trailing true selects local space.
             return Near(on.t().localPosition(), {3, 4, 0});
           }},
          {"world move from (10, 0, 0) to (10, 0, 6) at 4",
           [](auto& m, auto& on) { return m.TweenMoveVelocity(on.trans, Vec3(10, 0, 6), 4.0f); }, 1.5, nullptr,
           [](auto& on) {
             // The target already stands at world x 10, which leaves 6 units along z: 6 / 4 = 1.5
             // s. Measured from the world origin the way would be longer.
             return Near(on.t().position(), {10, 0, 6});
           }},
          {"world move from a start",
           [](auto& m, auto& on) { return m.TweenMoveVelocity(on.trans, Vec3(0, 0, 0), Vec3(0, 3, 0), 6.0f); }, 0.5,
           [](auto& on) {
             // The start is a world position. Written as a local one it would leave the target at
             // world x 10, where it stood before.
             return Near(on.t().position(), {0, 0, 0});
           },
           [](auto& on) {
             return Near(on.t().position(), {0, 3, 0});
           }},
          {"world x only", [](auto& m, auto& on) { return m.TweenMoveVelocityX(on.trans, 13.0f, 2.0f); }, 1.5, nullptr,
           [](auto& on) {
             // x goes from 10 to 13, so 3 / 2 = 1.5 s, while y and z keep their values.
             return Near(on.t().position(), {13, 0, 0});
           }},
          {"local y from a start",
           [](auto& m, auto& on) { return m.TweenMoveVelocityY(on.trans, -1.0f, 1.0f, 4.0f, true); }, 0.5,
           [](auto& on) {
             // From -1 to 1 is a distance of 2, so 2 / 4 = 0.5 s.
             return Near(on.t().localPosition(), {0, -1, 0});
           },
           [](auto& on) {
             return Near(on.t().localPosition(), {0, 1, 0});
           }},
          {"local jump over 5 at 10",
           [](auto& m, auto& on) { return m.TweenJumpVelocity(on.trans, Vec3(3, 4, 0), 2.0f, 2, 10.0f, true); }, 0.5,
           nullptr,
           [](auto& on) {
             // The time comes from the straight line between the ends, 5 / 10 = 0.5 s; the two
             // arguments between target and velocity do not lengthen it.
             return Near(on.t().localPosition(), {3, 4, 0});
           }},
          {"anchored position over 50 at 100",
           [](auto& m, auto& on) { return m.TweenMoveAnchorVelocity(on.rect, Vec2(30, 40), 100.0f); }, 0.5, nullptr,
           [](auto& on) {
             // sqrt(900 + 1600) = 50 and 50 / 100 = 0.5 s, measured from an anchored position of
             // zero.
             return Near(on.r().anchoredPosition(), {30, 40});
           }},
          {"anchored x from a start",
           [](auto& m, auto& on) { return m.TweenMoveAnchorVelocityX(on.rect, 100.0f, 40.0f, 120.0f); }, 0.5,
           [](auto& on) { return on.r().anchoredPosition() == Vec2(100, 0); },
           [](auto& on) {
             // |40 - 100| / 120 = 0.5 s, with y left at 0.
             return Near(on.r().anchoredPosition(), {40, 0});
           }},
          {"anchored y", [](auto& m, auto& on) { return m.TweenMoveAnchorVelocityY(on.rect, -30.0f, 60.0f); }, 0.5,
           nullptr,
           [](auto& on) {
             // |-30 - 0| / 60 = 0.5 s. The distance is absolute, so a target below the start does
             // not yield a negative time.
             return Near(on.r().anchoredPosition(), {0, -30});
           }},
          {"camera size 5 to 8 at 2",
           [](auto& m, auto& on) { return m.TweenOrthoCameraSizeVelocity(on.camera, 8.0f, 2.0f); }, 1.5, nullptr,
           [](auto& on) { return Near(on.camera.orthographicSize, 8); }},
          {"12 letters at 0.05 s each",
           [twelve](auto& m, auto& on) { return m.TweenRunTextVelocity(on.text, twelve, 0.05); }, 0.6, nullptr,
           [twelve](auto& on) { return on.text.text == twelve; }},
          {"a zero distance", [](auto& m, auto& on) { return m.TweenMoveVelocity(on.trans, Vec3(10, 0, 0), 3.0f); }, 0,
           nullptr,
           [](auto& on) {
             // The target is already there, so the duration is 0 / 3 = 0 and the position must
             // come through unchanged.
             return Near(on.t().position(), {10, 0, 0});
           }},
      });
}

// Distance over velocity has no usable result here: 0 would divide by zero and a negative velocity
// would give a negative time. The duration becomes 0 instead and the end value still arrives.
TEST_F(TweenFacade, AVelocityThatIsNotPositiveEndsTheTweenAtOnce) {
  Targets on(t.world());
  Tween tween = tm.TweenScaleVelocity(on.trans, 4.0f, 0.0f);
  // Read before any frame has run, so the duration is already settled when the call returns.
  EXPECT_EQ(tween.Duration(), 0);
  EXPECT_EQ(t.logs().Count("TweenManager: a velocity of 0", LogLevel::Warning), 1u);
  t.Step();
  EXPECT_TRUE(Near(on.t().localScale(), {4, 4, 4}));
  float last = 0;
  // The plain quotient would be |3 - 1| / -2 = -1 s. Since last begins at 0, it can equal 3 only
  // if the callback ran with the end value within the single step below.
  tm.TweenFloatVelocity(1, 3, -2, [&](float v) { last = v; });
  t.Step();
  EXPECT_EQ(last, 3);
}

// Rows with a start form check that the start value is on the target before the tween has run its
// time; rows without one pass nullptr, as they begin from the current value.
TEST_F(TweenFacade, TimeFormsReachTheirEndAndStartFormsSetTheStartFirst) {
  // The alphas differ as well, so the colour rows also show that a colour tween carries alpha
  // along, from 1 to 0.5.
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f};
  RunCases(
      *this,
      {
          {"fill", [](auto& m, auto& on) { return m.TweenFillImageTime(on.image, 0.25f, 0.5); }, 0.5, nullptr,
           [](auto& on) { return Near(on.image.fillAmount, 0.25f); }},
          {"fill from a start", [](auto& m, auto& on) { return m.TweenFillImageTime(on.image, 0.0f, 0.25f, 0.5); }, 0.5,
           [](auto& on) { return on.image.fillAmount == 0; },
           [](auto& on) { return Near(on.image.fillAmount, 0.25f); }},
          {"image alpha from a start keeps the colour",
           [red](auto& m, auto& on) {
             // A pure red makes a lost channel visible: the start must be (1, 0, 0, 0), with only
             // the alpha replaced.
             on.image.color = red;
             return m.TweenChangeAlphaImage(on.image, 0.0f, 1.0f, 0.25);
           },
           0.25, [](auto& on) { return on.image.color == Color(1, 0, 0, 0); },
           [red](auto& on) { return Near(on.image.color, red); }},
          {"image colour from a start",
           [red, blue](auto& m, auto& on) { return m.TweenColorImage(on.image, red, blue, 0.5); }, 0.5,
           [red](auto& on) { return on.image.color == red; }, [blue](auto& on) { return Near(on.image.color, blue); }},
          {"text colour", [blue](auto& m, auto& on) { return m.TweenerColorText(on.text, blue, 0.5); }, 0.5, nullptr,
           [blue](auto& on) { return Near(on.text.color, blue); }},
          {"text alpha from a start",
           [](auto& m, auto& on) { return m.TweenChangeAlphaText(on.text, 1.0f, 0.2f, 0.5); }, 0.5,
           [](auto& on) { return on.text.color.a == 1; }, [](auto& on) { return Near(on.text.color.a, 0.2f); }},
          {"typed text", [](auto& m, auto& on) { return m.TweenRunTextTime(on.text, "<b>Egg</b>!", 0.5); }, 0.5,
           nullptr, [](auto& on) { return on.text.text == "<b>Egg</b>!"; }},
          {"canvas group from a start",
           [](auto& m, auto& on) { return m.TweenChangeAlphaCanvasGroup(on.group, 0.0f, 1.0f, 0.5); }, 0.5,
           [](auto& on) { return on.group.alpha == 0; }, [](auto& on) { return Near(on.group.alpha, 1); }},
          {"sprite alpha", [](auto& m, auto& on) { return m.TweenChangeAlphaSpriteRend(on.sprite, 0.5f, 0.5); }, 0.5,
           nullptr,
           [](auto& on) {
             // Only alpha moves; the other channels stay at the 1 they began with.
             return Near(on.sprite.color, {1, 1, 1, 0.5f});
           }},
          {"sprite colour from a start",
           [red, blue](auto& m, auto& on) { return m.TweenColorSpriteRend(on.sprite, red, blue, 0.5); }, 0.5,
           [red](auto& on) { return on.sprite.color == red; },
           [blue](auto& on) { return Near(on.sprite.color, blue); }},
          {"scale vector from a start",
           [](auto& m, auto& on) { return m.TweenScaleTime(on.trans, Vec3(0, 0, 0), Vec3(1, 2, 3), 0.5); }, 0.5,
           [](auto& on) { return on.t().localScale() == Vec3(0, 0, 0); },
           [](auto& on) {
             // The target differs on each axis, so a mix-up of components would show.
             return Near(on.t().localScale(), {1, 2, 3});
           }},
          {"scale y keeps x and z",
           [](auto& m, auto& on) {
             // Uneven x and z reveal a write to the wrong axis: (2, 1, 3) becomes (2, 0, 3) at the
             // start and (2, 4, 3) at the end.
             on.t().SetLocalScale({2, 1, 3});
             return m.TweenScaleY(on.trans, 0.0f, 4.0f, 0.5);
           },
           0.5, [](auto& on) { return on.t().localScale() == Vec3(2, 0, 3); },
           [](auto& on) {
             return Near(on.t().localScale(), {2, 4, 3});
           }},
          {"uniform scale", [](auto& m, auto& on) { return m.TweenScale(on.trans, 2.0f, 0.5); }, 0.5, nullptr,
           [](auto& on) {
             // A single number is applied to all three axes.
             return Near(on.t().localScale(), {2, 2, 2});
           }},
          {"size from a start",
           [](auto& m, auto& on) { return m.TweenSizeDelta(on.rect, Vec2(10, 10), Vec2(200, 100), 0.5); }, 0.5,
           [](auto& on) { return on.r().sizeDelta() == Vec2(10, 10); },
           [](auto& on) {
             return Near(on.r().sizeDelta(), {200, 100});
           }},
          {"size y keeps x",
           [](auto& m, auto& on) {
             // x is nonzero so that a tween which overwrote the whole size, and not just y, would
             // fail.
             on.r().SetSizeDelta({70, 0});
             return m.TweenSizeDeltaY(on.rect, 90.0f, 0.5);
           },
           0.5, nullptr,
           [](auto& on) {
             return Near(on.r().sizeDelta(), {70, 90});
           }},
          {"local move", [](auto& m, auto& on) { return m.TweenMoveTime(on.trans, Vec3(1, 2, 0), 0.5, true); }, 0.5,
           nullptr,
           [](auto& on) {
             // Checked in local space; the same numbers read as a world position would put the
             // target 10 units elsewhere along x.
             return Near(on.t().localPosition(), {1, 2, 0});
           }},
          {"world move from a start",
           [](auto& m, auto& on) { return m.TweenMoveTime(on.trans, Vec3(0, 0, 0), Vec3(1, 2, 0), 0.5); }, 0.5,
           [](auto& on) {
             // The target's local space lies 10 units along x from the world's, so world (0, 0, 0)
             // is local (-10, 0, 0). Reading the local value proves that the start was converted
             // and not copied.
             return Near(on.t().localPosition(), {-10, 0, 0});
           },
           [](auto& on) {
             return Near(on.t().position(), {1, 2, 0});
           }},
          {"world jump from a start",
           [](auto& m, auto& on) { return m.TweenJumpTime(on.trans, Vec3(0, 0, 0), Vec3(4, 0, 0), 2.0f, 3, 0.5); }, 0.5,
           [](auto& on) {
             return Near(on.t().position(), {0, 0, 0});
           },
           [](auto& on) {
             // y is back at 0, so nothing of the jump's height remains at the end.
             return Near(on.t().position(), {4, 0, 0});
           }},
          {"local rotation from a start the shortest way",
           [](auto& m, auto& on) {
             // From 350 to 10 the short way is 20 degrees forward, not 340 degrees back.
             return m.TweenRotate(on.trans, Vec3(0, 0, 350), Vec3(0, 0, 10), 0.5, engine::RotateMode::Fast, true);
           },
           0.5, [](auto& on) { return on.t().localEulerAngles() == Vec3(0, 0, 350); },
           [](auto& on) {
             // 350 + 20 = 370: the end angle is kept as reached and is not wrapped to 10.
             return Near(on.t().localEulerAngles(), {0, 0, 370});
           }},
          {"world rotation beyond 360",
           [](auto& m, auto& on) {
             // FastBeyond360 keeps whole turns. By the shortest way 720 would equal 0 and nothing
             // would turn.
             return m.TweenRotate(on.trans, Vec3(0, 0, 720), 0.5, engine::RotateMode::FastBeyond360);
           },
           0.5, nullptr, [](auto& on) { return Near(on.t().eulerAngles().z, 720); }},
          {"shake comes back", [](auto& m, auto& on) { return m.TweenShake(on.trans, 0.5, 2.0f); }, 0.5, nullptr,
           [](auto& on) {
             // The shake ends where it began, with no offset left behind.
             return Near(on.t().localPosition(), {0, 0, 0});
           }},
          {"anchored position from a start",
           [](auto& m, auto& on) { return m.TweenMoveAnchorTime(on.rect, Vec2(5, 5), Vec2(50, 60), 0.5); }, 0.5,
           [](auto& on) { return on.r().anchoredPosition() == Vec2(5, 5); },
           [](auto& on) {
             return Near(on.r().anchoredPosition(), {50, 60});
           }},
          {"anchored x keeps y",
           [](auto& m, auto& on) {
             // The 7 on y must survive a tween that touches x alone.
             on.r().SetAnchoredPosition({0, 7});
             return m.TweenMoveAnchorTimeX(on.rect, 30.0f, 0.5);
           },
           0.5, nullptr,
           [](auto& on) {
             return Near(on.r().anchoredPosition(), {30, 7});
           }},
          {"anchored y from a start keeps x",
           [](auto& m, auto& on) {
             // The start of 10 goes to y only, so the position is (7, 10) first and (7, 30) at the
             // end.
             on.r().SetAnchoredPosition({7, 0});
             return m.TweenMoveAnchorTimeY(on.rect, 10.0f, 30.0f, 0.5);
           },
           0.5, [](auto& on) { return on.r().anchoredPosition() == Vec2(7, 10); },
           [](auto& on) {
             return Near(on.r().anchoredPosition(), {7, 30});
           }},
          {"camera size", [](auto& m, auto& on) { return m.TweenOrthoCameraSize(on.camera, 2.0f, 0.5); }, 0.5, nullptr,
           [](auto& on) { return Near(on.camera.orthographicSize, 2); }},
      });
}

}  // namespace
