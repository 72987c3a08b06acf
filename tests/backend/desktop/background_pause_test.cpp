/*
 * Checks that window events pause and resume the game as a whole: the pause state, the components'
 * pause hook and the sound must agree after each step. Events go through SDL's queue and the pump,
 * whose decision is passed to the pause object as the desktop loop would do it.
 */
#include "app/background_pause.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/backend/sdl/sdl_event_pump.hpp"
#include "engine/input/input_system.hpp"
#include "engine/scene/component.hpp"
#include "engine/testing/test_app.hpp"
#include "tests/backend/sdl/sdl_event_fixture.hpp"

namespace {

// The list belongs to the fixture; the pointer must be set before the first pause call, which
// writes through it unchecked.
struct PauseListener : engine::Component {
  std::vector<bool>* heard = nullptr;
  void OnApplicationPause(bool paused) override { heard->push_back(paused); }
};

class Background : public SdlEventFixture {
 protected:
  void SetUp() override {
    SdlEventFixture::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be asked
    // for here.
    if (HasFatalFailure()) return;
    t.world().CreateObject("Listener").AddComponent<PauseListener>().heard = &heard;
    t.Step();
  }
  // The desktop loop's part: window events in, the pause decision out.
  void Window(std::vector<Uint8> kinds) {
    for (Uint8 kind : kinds) WindowEvent(kind);
    engine::SdlEventPump::Result r = pump.Pump(t.app().input());
    // An empty result means no new decision, and the present state is kept.
    if (r.pause) pause.Set(t.app(), *r.pause);
    t.Step();
  }

  engine::TestApp t;
  engine::SdlEventPump pump;
  kiblo::BackgroundPause pause;
  std::vector<bool> heard;
};

TEST_F(Background, LosingTheFocusOrHidingPausesHooksAndSoundUntilTheWindowIsBack) {
  // The hook list grows over the steps, so a repeated call would show up. Minimising and losing
  // the focus in one pump add a single true; the restore adds nothing, as the focus is still away.
  struct Step {
    std::vector<Uint8> events;
    bool paused;
    std::vector<bool> heard;  // every hook call so far
  };
  const Step steps[] = {
      {{SDL_WINDOWEVENT_FOCUS_LOST}, true, {true}},
      {{SDL_WINDOWEVENT_FOCUS_GAINED}, false, {true, false}},
      {{SDL_WINDOWEVENT_HIDDEN}, true, {true, false, true}},
      {{SDL_WINDOWEVENT_SHOWN}, false, {true, false, true, false}},
      // Minimised and without the focus: back only once both are undone.
      {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST}, true, {true, false, true, false, true}},
      {{SDL_WINDOWEVENT_RESTORED}, true, {true, false, true, false, true}},
      {{SDL_WINDOWEVENT_FOCUS_GAINED}, false, {true, false, true, false, true, false}},
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(i++));
    Window(s.events);
    EXPECT_EQ(pause.paused(), s.paused);
    EXPECT_EQ(t.app().audio().paused(), s.paused);
    EXPECT_EQ(heard, s.heard);
  }
}

TEST_F(Background, LosingTheFocusLetsGoOfHeldKeys) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LCTRL;
  SDL_PushEvent(&e);
  pump.Pump(t.app().input());
  t.Step();
  // Without this check the last line could pass with a key that never went down. No key-up event
  // is sent: the focus loss alone must release it.
  ASSERT_TRUE(t.app().input().keyboard().held(engine::Key::Control));
  Window({SDL_WINDOWEVENT_FOCUS_LOST});
  EXPECT_FALSE(t.app().input().keyboard().held(engine::Key::Control));
}

}  // namespace
