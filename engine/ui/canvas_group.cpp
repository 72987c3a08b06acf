/*
 * Lists the group in the UI registry for as long as it is enabled.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/ui/ui_registry.hpp"

namespace engine {

void CanvasGroup::OnEnable() { UiRegistry::Of(*this).Register(*this); }
void CanvasGroup::OnDisable() { UiRegistry::Of(*this).Unregister(*this); }

}  // namespace engine
