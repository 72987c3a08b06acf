/*
 * Checks that key events wait in a queue until Dispatch, which makes presses visible for one
 * dispatch while held keys last until released.
 */
#include "engine/input/keyboard.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Key;

TEST(Keyboard, PressesLastOneDispatchAndHeldKeysUntilReleased) {
  engine::Keyboard k;
  k.KeyDown(Key::Control);
  EXPECT_FALSE(k.held(Key::Control)) << "nothing before the dispatch";
  k.Dispatch();
  EXPECT_TRUE(k.held(Key::Control));
  EXPECT_TRUE(k.pressed(Key::Control));
  k.Dispatch();
  EXPECT_TRUE(k.held(Key::Control));
  EXPECT_FALSE(k.pressed(Key::Control)) << "a press is seen by one frame";

  k.KeyDown(Key::Q);
  k.KeyUp(Key::Q);
  k.Dispatch();
  EXPECT_TRUE(k.pressed(Key::Q)) << "down and up within a frame";
  EXPECT_FALSE(k.held(Key::Q));
  // Control is still held from the earlier dispatch and need not be pressed anew; Alt is not held,
  // so the next combination fails.
  EXPECT_TRUE(k.pressedWith(Key::Q, {Key::Control}));
  EXPECT_FALSE(k.pressedWith(Key::Q, {Key::Control, Key::Alt}));

  k.KeyDown(Key::Escape);
  k.ReleaseAll();
  k.Dispatch();
  EXPECT_FALSE(k.held(Key::Control));
  EXPECT_FALSE(k.pressed(Key::Escape)) << "queued presses go too";
}

}  // namespace
