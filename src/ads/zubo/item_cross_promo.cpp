/*
 * Takes an icon sprite's name as a package identifier and, on a tap, hands the package and its
 * store address to CrossPromoLink. InitItem has to run before a tap does anything, since it sets
 * the package and attaches the listener.
 */
#include "ads/zubo/item_cross_promo.hpp"

#include "ads/zubo/cross_promo_link.hpp"
#include "engine/image/sprite.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

namespace Orvik::Ads::CrossPromo {

namespace {
bool IsPackage(const std::string& package) {
  // "com.example.game" passes, ".game" and "game." do not; a name without any dot passes too.
  if (package.empty() || package.size() > 255 || package.front() == '.' || package.back() == '.') return false;
  for (const char c : package) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}
}  // namespace

std::string ItemCrossPromo::StorePage(const std::string& package) {
  if (!IsPackage(package)) return {};
  std::string address = PlayStoreUrl;
  address.replace(address.find("{0}"), 3, package);
  return address;
}

void ItemCrossPromo::InitItem(std::shared_ptr<engine::Sprite> img) {
  // Read before the move below, which leaves img empty.
  packageName = img ? img->name : std::string();
  if (icon) icon->sprite = std::move(img);
  if (buttonIcon) {
    buttonIcon->onClick.Clear();
    buttonIcon->onClick.Add(this, &ItemCrossPromo::OnTap);
  }
}

void ItemCrossPromo::OnTap() { CrossPromoLink::FollowPastGate(*this, StorePage(packageName), packageName); }

}  // namespace Orvik::Ads::CrossPromo
