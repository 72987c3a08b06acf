#pragma once
#include <memory>
#include <vector>

#include "engine/image/sprite.hpp"
#include "engine/math/vec.hpp"
#include "engine/store/record.hpp"

// An ordered list of sprites played frame by frame (record type "SpriteSheetSO").
// The mascot's sheets also say where his face sits in each frame, for the face photo.
class SpriteSheetSO : public engine::Record {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> listSprites;  // frame 0 first
  // Per frame: the face's centre as fractions of the frame from its bottom left.
  std::vector<engine::Vec2> faceAnchors;
  // The face's radius as a fraction of the frame's width.
  float faceRadius = 0;

  // listSprites[startIndex] to listSprites[endIndex], both included; the bounds are the
  // caller's to keep (endIndex == startIndex - 1 gives an empty list).
  std::vector<std::shared_ptr<engine::Sprite>> GetCustomList(int startIndex, int endIndex) const;

  void Read(engine::RecordReader& reader) override;
};
