#pragma once
#include <SDL_rect.h>

#include <filesystem>
#include <vector>

#include "engine/backend/sdl/frame_diff.hpp"
#include "engine/backend/sdl/sdl_painter.hpp"

struct SDL_Renderer;

namespace engine {

class Log;
class VideoPlayer;
class World;
class DrawList;

// One frame of the world through an SDL renderer: the canvas area in the main camera's
// background colour with black bars round it (the 1920 x 1080 canvas keeps its aspect on
// any screen), the draw list in it, and videos that play over the camera on top, at their
// camera alpha, fitted to the canvas area.
class SdlFrameDrawer {
 public:
  SdlFrameDrawer(SDL_Renderer* renderer, Log& log, std::filesystem::path fontFile, bool software);

  // Draws when anything that shows changed since the last drawn frame (an item wholly
  // under an opaque one does not show) and returns the areas drawn; none when the frame
  // looks the same (nothing is drawn). With `partial` only the changed
  // areas are drawn again, each clipped to itself, which needs a target that keeps its
  // pixels between frames; without, a changed frame is drawn whole.
  std::vector<SDL_Rect> Draw(World& world, int width, int height, bool partial);
  // The next frame is drawn whole (the target lost its pixels).
  void Invalidate() { diff_.Invalidate(); }

  SdlPainter& painter() { return painter_; }
  long long framesDrawn() const { return frames_drawn_; }
  // Pixels drawn again over all frames so far (areas that overlap count twice).
  long long pixelsDrawn() const { return pixels_drawn_; }
  // Of those, the pixels drawn with a picture and the video fading over it in one pass.
  long long pixelsFused() const { return pixels_fused_; }

 private:
  struct Video {
    const VideoPlayer* player;
    Rect where;
  };
  // Which items lie wholly under an opaque picture or solid rectangle drawn above them (or
  // a video), on the screen of `width` x `height`: they would not show.
  std::vector<bool> Hidden(const DrawList& list, const std::vector<Video>& videos, int width, int height);

  SDL_Renderer* renderer_;
  SdlPainter painter_;
  FrameDiff diff_;
  long long frames_drawn_ = 0, pixels_drawn_ = 0, pixels_fused_ = 0;
};

}  // namespace engine
