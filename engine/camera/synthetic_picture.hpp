#pragma once
#include "engine/camera/web_cam_frame.hpp"

namespace engine {

// Draws the synthetic camera's test picture into `frame` (its size set by the caller): six
// coloured vertical bands scrolling to the right, and a yellow smiling face, upright, that
// circles around the middle once every four seconds. `seconds` is the time since the
// feed started.
void DrawSyntheticPicture(WebCamFrame& frame, double seconds);

}  // namespace engine
