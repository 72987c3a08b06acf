#pragma once
#include <SDL_events.h>

#include <cstdint>
#include <map>
#include <optional>

namespace engine {

class InputSystem;

// Turns SDL's events into the engine's: the left mouse button and every touch finger become
// pointers (the mouse is pointer 0, fingers 1 and up), in screen pixels; quitting, resizing,
// exposing and minimising are reported to the frame loop.
class SdlEventPump {
 public:
  struct Result {
    bool quit = false;
    bool resized = false;   // the window's size changed: the drawing target is new
    bool exposed = false;   // the window's pixels were lost and must be drawn again
    std::optional<bool> pause;  // minimised (true) or back (false)
    bool input = false;     // a pointer, key or window event came: the player is there
  };

  // How many screen pixels one window point is (mouse positions come in points; on a
  // high-DPI screen the drawable has more pixels), and the drawable's size in pixels
  // (touch positions come as fractions of it).
  void SetScreen(float pixelsPerPointX, float pixelsPerPointY, int width, int height);

  // Takes every queued event.
  Result Pump(InputSystem& input);
  void Handle(const SDL_Event& event, InputSystem& input, Result& result);

 private:
  int FingerPointer(SDL_FingerID finger);

  float scale_x_ = 1, scale_y_ = 1;
  int width_ = 1, height_ = 1;
  bool mouse_down_ = false;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine
