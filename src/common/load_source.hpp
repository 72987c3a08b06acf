#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/image/sprite.hpp"
#include "engine/store/resource_store.hpp"

namespace Orvik::Common {

// Typed lookups in the linked app's resource store (see engine::ResourceStore::Load for the
// kinds of asset and how paths are written).
class LoadSource {
 public:
  // A holder of a list of sprites, for content that wants one as a single asset.
  struct SpriteArr {
    std::vector<std::shared_ptr<engine::Sprite>> spriteArr;
  };

  // The asset of type T at `path`, or null (missing, damaged, of another type, or no app
  // linked). Missing assets are not logged here: the caller knows what the absence means.
  template <class T>
  static auto LoadObject(std::string_view path) -> decltype(std::declval<engine::ResourceStore&>().Load<T>(path)) {
    engine::App* app = AppLink::app();
    if (!app) return nullptr;
    return app->resources().Load<T>(path);
  }
};

}  // namespace Orvik::Common
