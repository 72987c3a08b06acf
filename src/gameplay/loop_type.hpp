#pragma once

// How a sprite-sheet animation goes on after its last frame.
enum class LoopType {
  Restart = 0,  // start again at frame 0
  Yoyo = 1,     // run backwards to frame 0, then forwards again
};
