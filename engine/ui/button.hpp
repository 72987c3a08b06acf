#pragma once
#include <memory>

#include "engine/image/sprite.hpp"
#include "engine/input/pointer_handler.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class Graphic;

enum class ButtonTransition { None, ColorTint, SpriteSwap };

// A pressable button. Its graphic (targetGraphic, or the graphic on its own object) catches
// the pointer; a click raises onClick when the button is interactable. A button that is not
// interactable (itself or through a canvas group above) still catches the pointer, so nothing
// behind it is pressed, and shows its disabled look.
//
// Looks: with ColorTint the graphic is tinted normalColor, pressedColor while pressed with the
// pointer on it, disabledColor while not interactable; with SpriteSwap an image graphic shows
// pressedSprite or disabledSprite instead of its own sprite.
class Button : public Component, public PointerHandler {
 public:
  Event<> onClick;
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  ButtonTransition transition = ButtonTransition::ColorTint;
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  std::shared_ptr<Sprite> pressedSprite, disabledSprite;

  // Interactable itself and not switched off by a canvas group above.
  bool IsInteractable() const;
  bool isPressed() const { return pointer_down_ && pointer_inside_; }
  Graphic* graphic() const;
  // Runs onClick as a click would (when interactable); handlers' exceptions are logged.
  void Press();

  bool HandlesPointer(PointerEventKind kind) const override;
  void OnPointer(PointerEventKind kind, const PointerEventData& data) override;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void UpdateLook();
  bool pointer_down_ = false;
  bool pointer_inside_ = false;
};

}  // namespace engine
