/*
 * Reads the clip, then checks every curve key before building the curve, so a bad list leaves the
 * curve as it was.
 */
#include "flow/video_controller_record.hpp"

#include <algorithm>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/store/record_reader.hpp"

void VideoControllerRecord::Read(engine::RecordReader& reader) {
  clip = reader.GetVideo("clip");
  if (!reader.Has("introFaderCurve")) return;
  const auto& keys = reader.json()["introFaderCurve"];
  std::vector<engine::Keyframe> frames;
  bool bad = !keys.is_array();
  if (!bad) {
    for (const auto& key : keys) {
      if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
        // One bad key rejects the whole list: [[1, 1], [0.5]] fails on its second entry.
        bad = true;
        break;
      }
      frames.push_back({key[0].get<float>(), key[1].get<float>()});
    }
  }
  if (bad) {
    reader.store().log().Warning(reader.file() + ": introFaderCurve is not a list of [time left, alpha] pairs; ignored");
    return;
  }
  // Keys may be listed from 1 down to 0; the curve gets them in rising time.
  std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  introFaderCurve = engine::AnimationCurve(std::move(frames));
}
