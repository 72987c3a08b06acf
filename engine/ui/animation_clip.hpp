#pragma once
#include <string>
#include <vector>

#include "engine/ui/animation_curve.hpp"

namespace engine {

class SceneObject;

enum class AnimatedProperty {
  PositionX, PositionY, PositionZ,  // local position (a UI object's anchored placement)
  ScaleX, ScaleY, ScaleZ,           // local scale
  RotationX, RotationY, RotationZ,  // local Euler angles, degrees
  ColorR, ColorG, ColorB, ColorA,   // the object's graphic or sprite renderer colour
};

enum class ClipWrap {
  Once,      // plays to the end, leaves the last values in place and stops
  Loop,      // starts over at the end
  PingPong,  // runs back and forth
};

// An animation as data: curves of properties of an object and of objects below it (by a path
// of child names, empty for the object itself).
struct AnimationClip {
  struct Track {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;
  };
  std::string name;
  ClipWrap wrap = ClipWrap::Once;
  std::vector<Track> tracks;

  // The last key's time over all tracks.
  float length() const;
  // Writes every track's value at time t (already wrapped) into `root` and its descendants;
  // tracks whose object or graphic is missing are skipped.
  void Sample(SceneObject& root, float t) const;
};

}  // namespace engine
