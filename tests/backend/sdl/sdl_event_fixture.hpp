#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>

// A test on SDL's real event queue, opened empty before each test and closed after, with
// helpers that push what a window would; an engine::SdlEventPump then polls them.
class SdlEventFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  static void Keys(Uint32 type, std::initializer_list<SDL_Keycode> keys) {
    for (SDL_Keycode k : keys) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = k;
      SDL_PushEvent(&e);
    }
  }
  // The left button at pixel (x, y); `which` SDL_TOUCH_MOUSEID for one SDL makes from a touch.
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  // A finger at (x, y) as fractions of the window.
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static void WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
};
