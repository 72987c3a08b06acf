/*
 * Checks which keys, close requests and corner presses the guard turns into commands, in kiosk
 * mode and outside it. Input is pushed into SDL's queue, pumped into the engine and followed by
 * one engine step, and only then is the guard asked, so its answer concerns the frame just run.
 * Several tests use one guard for many inputs in a row, which also shows that nothing is left over
 * from one input to the next.
 */
#include "app/kiosk_guard.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/backend/sdl/sdl_event_pump.hpp"
#include "engine/input/input_system.hpp"
#include "engine/testing/test_app.hpp"
#include "tests/backend/sdl/sdl_event_fixture.hpp"

namespace {

using engine::Key;
using Command = kiblo::KioskGuard::Command;

// Keys and presses go through SDL's real queue and the engine's input, as in a window.
class Guard : public SdlEventFixture {
 protected:
  void SetUp() override {
    SdlEventFixture::SetUp();
    if (HasFatalFailure()) return;
    // The host and the pump get the same size, so the mouse positions in the tests relate to a
    // 1280 by 720 screen.
    t.host().width = 1280;
    t.host().height = 720;
    pump.SetScreen(1, 1, 1280, 720);
  }
  // One frame of the desktop loop: events, the frame, then the guard.
  Command Frame(kiblo::KioskGuard& guard) {
    // The pump's result is kept in the fixture, as the close test looks at it after the frame.
    events = pump.Pump(t.app().input());
    t.Step();
    return guard.AfterFrame(t.app());
  }
  // Presses the keys together, lets go, and returns what the frame of the press asked for.
  Command Chord(kiblo::KioskGuard& guard, std::initializer_list<SDL_Keycode> keys) {
    Keys(SDL_KEYDOWN, keys);
    Command c = Frame(guard);
    Keys(SDL_KEYUP, keys);
    // A frame of its own for the release, so no key is still held when the next chord begins. Its
    // command is dropped.
    Frame(guard);
    return c;
  }

  engine::TestApp t;
  engine::SdlEventPump pump;
  engine::SdlEventPump::Result events;
};

TEST_F(Guard, KeysInKioskAndNormalMode) {
  struct Case {
    const char* name;
    std::initializer_list<SDL_Keycode> keys;
    Command kiosk, normal;
  };
  const Case cases[] = {
      {"Ctrl+Alt+Q", {SDLK_LCTRL, SDLK_LALT, SDLK_q}, Command::Quit, Command::Quit},
      {"right-hand Ctrl+Alt+Q", {SDLK_RCTRL, SDLK_RALT, SDLK_q}, Command::Quit, Command::Quit},
      {"Ctrl+Q", {SDLK_LCTRL, SDLK_q}, Command::None, Command::None},
      {"Alt+Q", {SDLK_LALT, SDLK_q}, Command::None, Command::None},
      {"Q", {SDLK_q}, Command::None, Command::None},
      {"Alt+F4", {SDLK_LALT, SDLK_F4}, Command::None, Command::None},
      {"Escape", {SDLK_ESCAPE}, Command::None, Command::LeaveFullscreen},
      {"F11", {SDLK_F11}, Command::None, Command::ToggleFullscreen},
  };
  for (bool kiosk : {true, false}) {
    // One guard per mode serves all cases, so a chord that left something behind would upset the
    // case after it.
    kiblo::KioskGuard guard(kiosk);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (kiosk ? " in kiosk mode" : ""));
      EXPECT_EQ(Chord(guard, c.keys), kiosk ? c.kiosk : c.normal);
    }
  }
}

TEST_F(Guard, AChordTypedWithinOneFrameCounts) {
  kiblo::KioskGuard guard(true);
  // All presses and releases are queued before one pump, so no key is held any more when the guard
  // is asked. The chord can only be found from what happened during the frame.
  Keys(SDL_KEYDOWN, {SDLK_LCTRL, SDLK_LALT, SDLK_q});
  Keys(SDL_KEYUP, {SDLK_q, SDLK_LALT, SDLK_LCTRL});
  EXPECT_EQ(Frame(guard), Command::Quit);
  // Ctrl and Alt let go before Q went down: no chord.
  Keys(SDL_KEYDOWN, {SDLK_LCTRL, SDLK_LALT});
  Keys(SDL_KEYUP, {SDLK_LALT, SDLK_LCTRL});
  Keys(SDL_KEYDOWN, {SDLK_q});
  Keys(SDL_KEYUP, {SDLK_q});
  EXPECT_EQ(Frame(guard), Command::None);
}

TEST_F(Guard, KioskModeRefusesTheCloseRequest) {
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  kiblo::KioskGuard kiosk(true), normal(false);
  EXPECT_EQ(Frame(kiosk), Command::None);
  // The request has to arrive as a close, not as a quit; otherwise the refusal below would prove
  // nothing.
  ASSERT_TRUE(events.close);
  EXPECT_FALSE(events.quit);
  EXPECT_FALSE(kiosk.AllowsClose(t.app().log()));
  EXPECT_TRUE(t.logs().Contains("close request is ignored"));
  EXPECT_TRUE(normal.AllowsClose(t.app().log()));
  // The run goes on: the parent's keys still end it.
  EXPECT_EQ(Chord(kiosk, {SDLK_LCTRL, SDLK_LALT, SDLK_q}), Command::Quit);
}

TEST_F(Guard, ThreeSecondPressInTheTopLeftCornerQuitsKioskMode) {
  kiblo::KioskGuard guard(true);
  // Holds the button for a number of frames at 60 to the second, or until a command comes: 2.9 s
  // gives 174 frames, 3.1 s gives 186. The 0.5 rounds, since the product may fall just short of a
  // whole number. The release gets its own frame, so the guard sees the press end before the next
  // one starts.
  auto hold = [&](int x, int y, double seconds) {
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    Command last = Command::None;
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames && last == Command::None; ++i) last = Frame(guard);
    Mouse(SDL_MOUSEBUTTONUP, x, y);
    Frame(guard);
    return last;
  };
  EXPECT_EQ(hold(10, 10, 2.9), Command::None) << "too short";
  // Together with the press before it this makes 4.9 s, so a count that carried on would quit
  // here.
  EXPECT_EQ(hold(10, 10, 2.0), Command::None) << "the count starts again with each press";
  EXPECT_EQ(hold(200, 200, 5.0), Command::None) << "away from the corner";
  EXPECT_EQ(hold(1270, 10, 5.0), Command::None) << "the top-right corner";
  EXPECT_EQ(hold(10, 10, 3.1), Command::Quit);
  EXPECT_TRUE(t.logs().Contains("long press in the top-left corner"));

  kiblo::KioskGuard normal(false);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Command c = Command::None;
  // Up to 240 frames, or 4 s, which is longer than the press that quits kiosk mode.
  for (int i = 0; i < 240 && c == Command::None; ++i) c = Frame(normal);
  EXPECT_EQ(c, Command::None) << "only kiosk mode has the corner";
}

TEST_F(Guard, ThePressMovedOutOfTheCornerStartsAgain) {
  kiblo::KioskGuard guard(true);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  for (int i = 0; i < 120; ++i) ASSERT_EQ(Frame(guard), Command::None);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 300;
  move.motion.y = 300;
  SDL_PushEvent(&move);
  // One frame outside the corner, with the button still down, is enough to end the count.
  Frame(guard);
  move.motion.x = 10;
  move.motion.y = 10;
  SDL_PushEvent(&move);
  // 120 frames before the move and 120 after it are 4 s in all, but only 2 s each. A count that
  // merely paused outside the corner would quit within this loop.
  for (int i = 0; i < 120; ++i) ASSERT_EQ(Frame(guard), Command::None) << "frame " << i;
}

}  // namespace
