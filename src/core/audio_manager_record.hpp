#pragma once
#include <vector>

#include "core/sound.hpp"
#include "engine/store/record.hpp"

// The editor-set list of AudioManager (record type "AudioManager", asset "AudioManager").
class AudioManagerRecord : public engine::Record {
 public:
  static constexpr const char* AssetName = "AudioManager";

  std::vector<Sound> sounds;  // editor order

  void Read(engine::RecordReader& reader) override;
};
