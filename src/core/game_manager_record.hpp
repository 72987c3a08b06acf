/*
 * Carries the hub's content settings from the resource store to GameManager, which loads the
 * record by AssetName and copies its fields.
 */
#pragma once
#include <memory>
#include <vector>

#include "core/theme.hpp"
#include "engine/image/sprite.hpp"
#include "engine/store/record.hpp"

// The editor-set fields of GameManager (record type "GameManager", asset "GameManager").
class GameManagerRecord : public engine::Record {
 public:
  static constexpr const char* AssetName = "GameManager";

  std::vector<std::shared_ptr<Theme>> themes;  // catalogue order
  std::vector<std::shared_ptr<engine::Sprite>> eggCrackedMasks;
  std::vector<std::shared_ptr<engine::Sprite>> collectionButtonSprite;
  // May hold fewer than three sprites; GameManager::Configure pads its own copy.
  std::vector<std::shared_ptr<engine::Sprite>> lockSprite;
  std::shared_ptr<engine::Sprite> kibloSadSprite;

  void Read(engine::RecordReader& reader) override;
};
