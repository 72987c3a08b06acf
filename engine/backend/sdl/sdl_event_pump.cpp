/*
 * Drains SDL's event queue once per Pump and turns each event either into calls on the input
 * system or into flags in the Result handed back. Mouse and finger positions are both converted to
 * screen pixels with the values from SetScreen, so that has to be kept current when the window
 * changes. The mouse is pointer 0 and fingers take numbers from 1 up. Held fingers, the mouse
 * button and the window's pause reasons are remembered between pumps.
 */
#include "engine/backend/sdl/sdl_event_pump.hpp"

#include <SDL.h>

#include "engine/input/input_system.hpp"

namespace engine {

namespace {
std::optional<Key> EngineKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_F4: return Key::F4;
    case SDLK_F11: return Key::F11;
    case SDLK_q: return Key::Q;
    case SDLK_LCTRL: case SDLK_RCTRL: return Key::Control;
    case SDLK_LALT: case SDLK_RALT: return Key::Alt;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return Key::Shift;
    default: return std::nullopt;
  }
}
}  // namespace

void SdlEventPump::SetScreen(float pixelsPerPointX, float pixelsPerPointY, int width, int height) {
  scale_x_ = pixelsPerPointX;
  scale_y_ = pixelsPerPointY;
  width_ = width;
  height_ = height;
}

SdlEventPump::Result SdlEventPump::Pump(InputSystem& input) {
  Result r;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, input, r);
  return r;
}

// The three reasons act as one state, and r.pause is written only when that state flips.
// Minimising and then losing focus pauses once; restoring alone changes nothing until focus
// returns too.
void SdlEventPump::Background(Result& r) {
  bool now = minimised_ || hidden_ || unfocused_;
  if (now == paused_) return;
  paused_ = now;
  r.pause = now;
}

// A new finger is entered in the map here, so callers handling a move or lift check first that it
// is held. With 1 and 2 held, lifting 1 makes the next finger 1 again.
int SdlEventPump::FingerPointer(SDL_FingerID finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  int id = 1;  // the lowest pointer number no finger holds
  for (;; ++id) {
    bool taken = false;
    for (auto& held : fingers_) taken = taken || held.second == id;
    if (!taken) break;
  }
  fingers_[finger] = id;
  return id;
}

void SdlEventPump::Handle(const SDL_Event& e, InputSystem& input, Result& r) {
  auto mouse = [&](int x, int y) { return Vec2{static_cast<float>(x) * scale_x_, static_cast<float>(y) * scale_y_}; };
  // Set even for events ignored below, such as key repeats.
  if (e.type != SDL_QUIT) r.input = true;
  // SDL gives finger positions as fractions of the window: x 0.5 at width 1920 becomes 960.
  auto finger = [&](float x, float y) {
    return Vec2{x * static_cast<float>(width_), y * static_cast<float>(height_)};
  };
  switch (e.type) {
    case SDL_QUIT:
      r.quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          r.resized = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          r.exposed = true;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          r.close = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          Background(r);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          minimised_ = false;
          Background(r);
          break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_SHOWN:
          hidden_ = e.window.event == SDL_WINDOWEVENT_HIDDEN;
          Background(r);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          unfocused_ = true;
          // Key releases go elsewhere once focus is lost, so held keys would otherwise stay down.
          input.keyboard().ReleaseAll();
          Background(r);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          unfocused_ = false;
          Background(r);
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (auto key = EngineKey(e.key.keysym.sym)) {
        if (e.type == SDL_KEYDOWN)
          input.keyboard().KeyDown(*key);
        else
          input.keyboard().KeyUp(*key);
      }
      break;
    // Touches also arrive as synthetic mouse events (which == SDL_TOUCH_MOUSEID): the
    // finger events already carry them.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouse_down_ = true;
      input.PointerDown(0, mouse(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release is passed on only if its press was.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouse_down_) break;
      mouse_down_ = false;
      input.PointerUp(0, mouse(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.PointerMove(0, mouse(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
      input.PointerDown(FingerPointer(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      if (fingers_.count(e.tfinger.fingerId))
        input.PointerMove(FingerPointer(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (fingers_.count(e.tfinger.fingerId)) {
        // The number is looked up before the erase; afterwards the finger would be given a new
        // entry.
        input.PointerUp(FingerPointer(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y));
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    default:
      break;
  }
}

}  // namespace engine
