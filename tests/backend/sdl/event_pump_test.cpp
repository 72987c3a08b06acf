/*
 * Drives the SDL event pump with synthetic input and checks what the engine makes of it. Events
 * pushed to SDL's queue are polled by the pump into the app's input, and the next app step turns
 * them into button clicks, which the callbacks record by name. Window events come back in the
 * pump's result instead.
 */
#include "engine/backend/sdl/sdl_event_pump.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input_system.hpp"
#include "engine/ui/button.hpp"
#include "tests/backend/sdl/sdl_event_fixture.hpp"
#include "tests/engine/ui/ui_scene.hpp"

using engine::Vec2;
using namespace ui_scene;

namespace {

// Events go through SDL's real queue (SDL_PushEvent, then the pump polls it).
class Pump : public SdlEventFixture {
 protected:
  void SetUp() override {
    SdlEventFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it has to be checked
    // here.
    if (HasFatalFailure()) return;
    t.host().width = 1280;
    t.host().height = 720;
    auto& canvas = MakeCanvas(t);
    for (auto [name, centre] : {std::pair{"Left", Vec2{480, 540}}, std::pair{"Right", Vec2{1440, 540}}}) {
      auto& img = MakeImage(canvas, name, centre, {400, 400});
      auto& button = img.object().AddComponent<engine::Button>();
      // A lambda cannot capture a structured binding before C++20, hence the plain variable.
      std::string n = name;
      button.onClick.Add([this, n] { clicks.push_back(n); });
    }
    t.Step();
  }
  // Pumps before stepping, so the frame sees the input just queued. A press and its release arrive
  // in the same pump and must still make a click.
  void Run() {
    result = pump.Pump(t.app().input());
    t.Step();
  }

  engine::TestApp t;
  engine::SdlEventPump pump;
  engine::SdlEventPump::Result result;
  std::vector<std::string> clicks;
};

TEST_F(Pump, MouseAndTouchReachTheButtonUnderThem) {
  struct Case {
    const char* what;
    float pixelsPerPoint;
    std::function<void()> events;
    std::vector<std::string> clicks;
  };
  // The left button covers pixels 160..480 across, the right one 800..1120 (1280 x 720).
  std::vector<Case> cases = {
      {"mouse click", 1, [] { Mouse(SDL_MOUSEBUTTONDOWN, 320, 360), Mouse(SDL_MOUSEBUTTONUP, 320, 360); }, {"Left"}},
      {"mouse on nothing", 1, [] { Mouse(SDL_MOUSEBUTTONDOWN, 640, 100), Mouse(SDL_MOUSEBUTTONUP, 640, 100); }, {}},
      {"high-DPI: points are half the pixels", 2,
       [] { Mouse(SDL_MOUSEBUTTONDOWN, 480, 180), Mouse(SDL_MOUSEBUTTONUP, 480, 180); }, {"Right"}},
      {"touch", 1, [] { Finger(SDL_FINGERDOWN, 7, 0.75f, 0.5f), Finger(SDL_FINGERUP, 7, 0.75f, 0.5f); }, {"Right"}},
      {"the mouse events SDL makes from a touch are not a second tap", 1,
       [] {
         // Both events of each pair aim at pixel (320, 360), as 0.25 x 1280 = 320 and 0.5 x 720 =
         // 360. Counting both would record Left twice.
         Finger(SDL_FINGERDOWN, 9, 0.25f, 0.5f), Mouse(SDL_MOUSEBUTTONDOWN, 320, 360, SDL_TOUCH_MOUSEID);
         Finger(SDL_FINGERUP, 9, 0.25f, 0.5f), Mouse(SDL_MOUSEBUTTONUP, 320, 360, SDL_TOUCH_MOUSEID);
       },
       {"Left"}},
      {"release elsewhere is no click", 1, [] { Mouse(SDL_MOUSEBUTTONDOWN, 320, 360), Mouse(SDL_MOUSEBUTTONUP, 960, 360); },
       {}},
  };
  for (auto& c : cases) {
    clicks.clear();
    // Set for each case because the pump is shared: the high-DPI scale of 2, which takes point
    // (480, 180) to pixel (960, 360), must not carry over to the touch cases.
    pump.SetScreen(c.pixelsPerPoint, c.pixelsPerPoint, 1280, 720);
    c.events();
    Run();
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
}

TEST_F(Pump, WindowEventsAreReported) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  SDL_PushEvent(&resized);
  SDL_Event minimised = resized;
  minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&minimised);
  // One pump drains all three events, so a single result has to report them together.
  Run();
  EXPECT_TRUE(result.quit);
  EXPECT_TRUE(result.resized);
  // An empty optional fails here just as false does.
  EXPECT_EQ(result.pause, std::optional<bool>(true));
}

}  // namespace
