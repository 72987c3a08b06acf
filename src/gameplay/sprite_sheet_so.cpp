/*
 * Fills a sprite sheet from its record and hands out runs of its frames.
 */
#include "gameplay/sprite_sheet_so.hpp"

#include "engine/log/log.hpp"
#include "engine/store/record_reader.hpp"

std::vector<std::shared_ptr<engine::Sprite>> SpriteSheetSO::GetCustomList(int startIndex, int endIndex) const {
  std::vector<std::shared_ptr<engine::Sprite>> out;
  // Both ends count: 2 to 4 gives three sprites. Indexes are not checked here.
  for (int i = startIndex; i <= endIndex; ++i) out.push_back(listSprites[static_cast<size_t>(i)]);
  return out;
}

void SpriteSheetSO::Read(engine::RecordReader& reader) {
  listSprites = reader.GetSpriteList("listSprites");
  faceRadius = reader.GetFloat("faceRadius");
  // Cleared before the early return, so a record without anchors ends with none.
  faceAnchors.clear();
  auto anchors = reader.json().find("faceAnchors");
  if (anchors == reader.json().end() || !anchors->is_array()) return;
  for (auto& a : *anchors) {
    // A malformed entry still adds a point, keeping anchor i with frame i.
    engine::Vec2 v{0.5f, 0.5f};
    if (a.is_array() && a.size() >= 2 && a[0].is_number() && a[1].is_number()) {
      v = {a[0].get<float>(), a[1].get<float>()};
    } else {
      reader.store().log().Warning("Sprite sheet " + reader.file() + ": a face anchor is not [x, y]; the centre is used");
    }
    faceAnchors.push_back(v);
  }
}
