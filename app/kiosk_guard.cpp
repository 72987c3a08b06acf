/*
 * Turns each frame's input into at most one command, the quit keys first; only the start of a
 * corner press is carried between calls.
 */
#include "app/kiosk_guard.hpp"

#include <algorithm>

#include "engine/app/app.hpp"
#include "engine/host/host.hpp"
#include "engine/input/input_system.hpp"

namespace kiblo {

bool KioskGuard::AllowsClose(engine::Log& log) const {
  if (kiosk_) log.Info("Kiosk mode: the close request is ignored (a parent quits with Ctrl+Alt+Q)");
  return !kiosk_;
}

// Uses the shorter side with a floor: 1920x1080 gives 86.4 pixels, 640x480 gives 48.
float KioskGuard::CornerSide(int screenWidth, int screenHeight) {
  // Big enough for an adult's thumb on a touch screen, small enough to be out of play.
  return std::max(48.0f, 0.08f * static_cast<float>(std::min(screenWidth, screenHeight)));
}

KioskGuard::Command KioskGuard::AfterFrame(engine::App& app) {
  const engine::InputSystem& input = app.input();
  const engine::Keyboard& keys = input.keyboard();
  using engine::Key;
  if (keys.pressedWith(Key::Q, {Key::Control, Key::Alt})) {
    app.log().Info("Quit with Ctrl+Alt+Q");
    return Command::Quit;
  }
  if (kiosk_) {
    float side = CornerSide(app.host().screenWidth(), app.host().screenHeight());
    engine::Vec2 at = input.pointerPosition();
    if (input.pointerHeld() && at.x >= 0 && at.y >= 0 && at.x < side && at.y < side) {
      double now = app.time().unscaledTime();
      if (!corner_since_) corner_since_ = now;
      // The small tolerance lets a hold made of many summed frame steps count as the full time
      // despite rounding.
      if (now - *corner_since_ >= kCornerHoldSeconds - 1e-9) {
        app.log().Info("Quit with a long press in the top-left corner");
        corner_since_.reset();
        return Command::Quit;
      }
    } else {
      // Releasing or sliding out of the corner starts the count anew, so short presses never add
      // up.
      corner_since_.reset();
    }
    // Returning here keeps F11 and Escape from working in kiosk mode.
    return Command::None;
  }
  if (keys.pressed(Key::F11)) return Command::ToggleFullscreen;
  if (keys.pressed(Key::Escape)) return Command::LeaveFullscreen;
  return Command::None;
}

}  // namespace kiblo
