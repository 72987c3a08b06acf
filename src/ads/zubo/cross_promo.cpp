/*
 * Hands icons to the row's children by position and stops at the shorter list: five children and
 * three icons fill children 0 to 2.
 */
#include "ads/zubo/cross_promo.hpp"

#include "ads/zubo/item_cross_promo.hpp"
#include "engine/scene/scene_object.hpp"

namespace Orvik::Ads::CrossPromo {

void CrossPromo::Start() {
  engine::SceneObject* row = content.get();
  if (!row) return;
  for (size_t i = 0; i < row->childCount() && i < icons.size(); ++i)
    if (auto* item = row->child(i)->GetComponent<ItemCrossPromo>()) item->InitItem(icons[i]);
}

}  // namespace Orvik::Ads::CrossPromo
