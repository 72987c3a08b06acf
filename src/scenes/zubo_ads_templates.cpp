/*
 * Registers one template per ad screen and orientation, all through one helper that binds a shared
 * build function to its orientation flag.
 */
#include "scenes/zubo_ads_templates.hpp"

#include "ads/zubo/zubo_ads_manager.hpp"
#include "engine/scene/template_registry.hpp"
#include "scenes/zubo_ads_template_parts.hpp"

void ZuboAdsTemplates::Register(engine::TemplateRegistry& templates) {
  using Orvik::Ads::ZuboAdsManager;
  auto add = [&](const char* name, engine::SceneObject& (*build)(engine::World&, engine::SceneObject*, bool),
                 bool portrait) {
    if (templates.Has(name)) return;
    // The builder and the flag are captured by value, because the template is built after this
    // function and its locals are gone.
    templates.Register(name, [build, portrait](engine::World& world, engine::SceneObject* parent) -> engine::SceneObject& {
      return build(world, parent, portrait);
    });
  };
  add(ZuboAdsManager::InterPortraitTemplate, BuildZuboInterstitial, true);
  add(ZuboAdsManager::InterLandscapeTemplate, BuildZuboInterstitial, false);
  add(ZuboAdsManager::VideoPortraitTemplate, BuildZuboVideoReward, true);
  add(ZuboAdsManager::VideoLandscapeTemplate, BuildZuboVideoReward, false);
}
