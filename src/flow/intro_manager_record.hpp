#pragma once
#include <memory>
#include <vector>

#include "engine/image/sprite.hpp"
#include "engine/store/record.hpp"

// The editor-set fields of IntroManager (record type "IntroManager", asset "IntroManager").
class IntroManagerRecord : public engine::Record {
 public:
  static constexpr const char* AssetName = "IntroManager";

  // The intro pictures, the one on top first.
  std::vector<std::shared_ptr<engine::Sprite>> introImage;

  void Read(engine::RecordReader& reader) override;
};
