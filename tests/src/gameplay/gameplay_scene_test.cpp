#include "engine/input/input_system.hpp"
#include "gameplay_fixture.hpp"

namespace egg_test {
namespace {

// Every tappable object of the screen takes a tap at its own centre: nothing (the hand, the
// fader, the burst, another object) lies over it.
TEST(GameplayScene, EveryTappableObjectTakesATapAtItsCentre) {
  EggScreenApp a;
  a.Enter();
  for (const char* path : {"Canvas/Egg", "Canvas/BackButton", "Canvas/AlbumButton", "Canvas/FaceButton",
                           "Canvas/Balloons/Balloon 1", "Canvas/Balloons/Balloon 2", "Canvas/Balloons/Balloon 3",
                           "Canvas/Balloons/Balloon 4"}) {
    SCOPED_TRACE(path);
    engine::SceneObject* o = a.t.Find(path);
    ASSERT_TRUE(o);
    engine::Graphic* hit = a.t.app().input().Raycast(a.t.ScreenPointOf(*o));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->object(), o);
  }
  EXPECT_FALSE(a.t.Tap(kItem)) << "the item waits behind the egg";
}

}  // namespace
}  // namespace egg_test
