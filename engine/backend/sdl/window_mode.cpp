/*
 * Sets a window's icon and switches it between windowed and desktop full screen. The full-screen
 * state is asked of SDL each time, while the windowed size is kept here, so that leaving full
 * screen can restore it.
 */
#include "engine/backend/sdl/window_mode.hpp"

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/store/image_codec.hpp"

namespace engine {

WindowMode::WindowMode(SDL_Window* window, int width, int height) : window_(window), width_(width), height_(height) {
  // Replaces the requested size with the real one, unless the window opened full screen or
  // minimized.
  Resized();
}

void WindowMode::SetIcon(const std::filesystem::path& picture, Log& log) {
  std::ifstream in(picture, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::string why = "cannot read the file";
  // A missing file and an empty one both give no bytes, so `why` keeps its first text; otherwise
  // the decoder may fill it.
  auto texture = bytes.empty() ? nullptr : DecodeImage(bytes, &why);
  if (!texture) {
    log.Warning("No window icon from " + picture.string() + ": " + why);
    return;
  }
  // SDL copies the pixels: the surface only borrows them for the call.
  std::vector<uint8_t> pixels = texture->pixels();
  // Rows are tightly packed: a picture 32 wide has a pitch of 128 bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), texture->width(), texture->height(), 32,
                                                            texture->width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log.Warning(std::string("No window icon: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so both kinds of full screen count.
bool WindowMode::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void WindowMode::SetFullscreen(bool fullscreen, Log& log) {
  if (fullscreen == this->fullscreen()) return;
  // Must come before the switch, since Resized ignores a full-screen window.
  if (fullscreen) Resized();  // the size to come back to
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log.Warning(std::string("Cannot ") + (fullscreen ? "go full screen: " : "leave full screen: ") + SDL_GetError());
    return;
  }
  // A window that opened full screen has no windowed size of its own in SDL: give it ours.
  if (!fullscreen && width_ > 0 && height_ > 0) SDL_SetWindowSize(window_, width_, height_);
}

void WindowMode::Resized() {
  // Keeps the last windowed size, which SetFullscreen restores.
  if (fullscreen() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) {
    width_ = w;
    height_ = h;
  }
}

}  // namespace engine
