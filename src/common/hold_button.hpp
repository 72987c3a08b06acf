#pragma once
#include "engine/input/pointer_handler.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Image;
}

// A button that answers only to a press held on it: onHeld is raised once the pointer has
// stayed down on the object for holdSeconds of real time (so it works while the time scale
// is 0, under an ad screen). Taps, however many, never raise it; lifting the pointer or
// sliding off starts the count again. Needs a graphic on its object to catch the pointer.
class HoldButton : public engine::Component, public engine::PointerHandler {
 public:
  engine::Event<> onHeld;  // once per press
  double holdSeconds = 3;
  // Shows how far the hold has come (its fillAmount, 0 to 1); optional.
  engine::Ref<engine::Image> fill;

  bool held() const { return pressed_; }
  // 0 to 1: the part of holdSeconds held so far in this press.
  float progress() const;

  bool HandlesPointer(engine::PointerEventKind kind) const override;
  void OnPointer(engine::PointerEventKind kind, const engine::PointerEventData& data) override;
  void Update() override;
  void OnDisable() override;

 private:
  void Reset();
  bool pressed_ = false;
  double pressedAt_ = 0, heldFor_ = 0;
};
