#pragma once

#include <vector>

#include <cairo.h>

namespace kiblo::gen {

// Kiblo, the mascot: a round coral friend with a cream face, two little ears and a star
// on an antenna. Every frame is drawn from a pose; the face anchor is where the centre of
// the face lands in that pose.
class KibloPainter {
 public:
  enum class Eyes { Open, Closed, Happy, Sad };
  enum class Mouth { Smile, Laugh, Sad };

  struct Pose {
    double lift = 0;        // pixels above the ground
    double squash_y = 1;    // vertical scale about the feet
    double squash_x = 1;
    double arms = 0.1;      // 0 hanging down .. 1 raised high
    double antenna = 0;     // tilt in radians
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    bool tear = false;
  };

  struct Anchor {
    double x = 0;  // pixels from the left
    double y = 0;  // pixels from the top
  };

  static constexpr int kFrame = 512;
  static constexpr double kFaceRadius = 92 * 0.8;  // in frame pixels, at rest

  // Draws Kiblo into a kFrame square canvas, or scaled into any box, and returns the
  // face centre in the canvas' pixels.
  static Anchor draw(cairo_t* cr, const Pose& pose);
  static std::vector<Pose> idle();
  static std::vector<Pose> jump();
  static Pose sad();
};

}  // namespace kiblo::gen
