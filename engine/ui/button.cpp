/*
 * Turns pointer events into a pressed state, a click event and a look. OnPointer records whether
 * the pointer is down and inside, runs Press on a click, then refreshes the tint or sprite of the
 * graphic. The look is derived afresh each time from those two flags and IsInteractable, so it
 * stores no state of its own.
 */
#include "engine/ui/button.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"

namespace engine {

bool Button::IsInteractable() const {
  if (!interactable) return false;
  // Starts at the button's own object, so a group placed beside the button counts too.
  for (const SceneObject* o = &object(); o; o = o->parent()) {
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled()) {
      if (!g->interactable) return false;
      // Tested after the group's own flag: a group that ignores its parents can still switch the
      // button off, but nothing above it can.
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().GetComponent<Graphic>();
}

void Button::Press() {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  world().Guard(this, "a click handler", [&] { onClick.Raise(); });
}

bool Button::HandlesPointer(PointerEventKind kind) const {
  switch (kind) {
    case PointerEventKind::Down:
    case PointerEventKind::Up:
    case PointerEventKind::Click:
    case PointerEventKind::Enter:
    case PointerEventKind::Exit:
      return true;
    default:
      return false;
  }
}

void Button::OnPointer(PointerEventKind kind, const PointerEventData&) {
  switch (kind) {
    case PointerEventKind::Down: pointer_down_ = true; break;
    case PointerEventKind::Up: pointer_down_ = false; break;
    case PointerEventKind::Enter: pointer_inside_ = true; break;
    case PointerEventKind::Exit: pointer_inside_ = false; break;
    case PointerEventKind::Click: Press(); break;
    default: break;
  }
  // Runs after Press, so a change the click handlers make to interactable shows at once.
  UpdateLook();
}

void Button::UpdateLook() {
  Graphic* g = graphic();
  if (!g) return;
  bool usable = IsInteractable();
  if (transition == ButtonTransition::ColorTint) {
    g->stateTint = !usable ? disabledColor : (isPressed() ? pressedColor : normalColor);
  } else if (transition == ButtonTransition::SpriteSwap) {
    // The graphic may be of another kind, such as a text, which has no sprite to swap.
    if (auto* image = dynamic_cast<Image*>(g))
      image->overrideSprite = !usable ? disabledSprite : (isPressed() ? pressedSprite : nullptr);
  }
}

void Button::Awake() { UpdateLook(); }
// Interactable flags change from anywhere; the look catches up before the frame is drawn.
void Button::LateUpdate() { UpdateLook(); }
void Button::OnDisable() {
  // Forgets the pointer, so a button disabled while held does not come back looking pressed.
  pointer_down_ = pointer_inside_ = false;
  if (Graphic* g = graphic()) {
    g->stateTint = Color::White();
    if (auto* image = dynamic_cast<Image*>(g)) image->overrideSprite = nullptr;
  }
}

}  // namespace engine
