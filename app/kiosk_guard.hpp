#pragma once
#include <optional>

namespace engine {
class App;
class Log;
}  // namespace engine

namespace kiblo {

// How the desktop run may be ended or switched, read from the engine's input after every
// frame. In every mode a parent quits with Ctrl+Alt+Q. Normally the window's close request
// quits, F11 switches between window and full screen and Escape leaves full screen. In kiosk
// mode (a classroom's or a small child's machine) the game stays full screen: the close
// request (the close button, Alt+F4) and Escape and F11 do nothing, and besides Ctrl+Alt+Q
// a press held kCornerHoldSeconds of real time in the screen's top-left corner quits.
class KioskGuard {
 public:
  enum class Command { None, Quit, ToggleFullscreen, LeaveFullscreen };
  static constexpr double kCornerHoldSeconds = 3;

  explicit KioskGuard(bool kiosk) : kiosk_(kiosk) {}
  bool kiosk() const { return kiosk_; }

  // Whether a close request ends the run; a refused one is logged.
  bool AllowsClose(engine::Log& log) const;
  Command AfterFrame(engine::App& app);

  // The corner's square: its side in screen pixels for a screen of this size.
  static float CornerSide(int screenWidth, int screenHeight);

 private:
  bool kiosk_;
  std::optional<double> corner_since_;  // real time the press in the corner began
};

}  // namespace kiblo
