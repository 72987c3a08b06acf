#pragma once
#include <memory>

#include "engine/store/record.hpp"
#include "engine/store/video_clip.hpp"
#include "engine/ui/animation_curve.hpp"

// The editor-set fields of VideoController (record type "VideoController", asset
// "VideoController"): the intro clip and the fade-out curve from time left to alpha.
class VideoControllerRecord : public engine::Record {
 public:
  static constexpr const char* AssetName = "VideoController";

  std::shared_ptr<engine::VideoClip> clip;
  // Keys [time left, alpha]; a list that cannot be read leaves the curve empty (the fade
  // then holds alpha 0).
  engine::AnimationCurve introFaderCurve;

  void Read(engine::RecordReader& reader) override;
};
