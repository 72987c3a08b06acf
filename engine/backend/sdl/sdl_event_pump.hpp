#pragma once
#include <SDL_events.h>

#include <cstdint>
#include <map>
#include <optional>

namespace engine {

class InputSystem;

// Turns SDL's events into the engine's: the left mouse button and every touch finger become
// pointers (the mouse is pointer 0, fingers 1 and up), in screen pixels; the keys the engine
// knows go to its keyboard; quitting, closing, resizing, exposing and going to the
// background are reported to the frame loop.
class SdlEventPump {
 public:
  struct Result {
    bool quit = false;      // the process was asked to end (a signal, the session ending)
    bool close = false;     // the window's close button or the window manager's close key
    bool resized = false;   // the window's size changed: the drawing target is new
    bool exposed = false;   // the window's pixels were lost and must be drawn again
    // Gone to the background (true: minimised, hidden or without the focus) or back from
    // it (false); only when that changed.
    std::optional<bool> pause;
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
  void Background(Result& result);

  float scale_x_ = 1, scale_y_ = 1;
  int width_ = 1, height_ = 1;
  bool mouse_down_ = false;
  bool minimised_ = false, hidden_ = false, unfocused_ = false, paused_ = false;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine
