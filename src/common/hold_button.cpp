/*
 * Times a press frame by frame: Down stores the start time, each update measures the time since,
 * and Up, Exit, disabling or a completed hold clears it.
 */
#include "common/hold_button.hpp"

#include <algorithm>

#include "engine/scene/engine_context.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/image.hpp"

float HoldButton::progress() const {
  if (holdSeconds <= 0) return pressed_ ? 1.0f : 0.0f;
  return static_cast<float>(std::clamp(heldFor_ / holdSeconds, 0.0, 1.0));
}

bool HoldButton::HandlesPointer(engine::PointerEventKind kind) const {
  return kind == engine::PointerEventKind::Down || kind == engine::PointerEventKind::Up ||
         kind == engine::PointerEventKind::Exit;
}

void HoldButton::OnPointer(engine::PointerEventKind kind, const engine::PointerEventData&) {
  Reset();
  pressed_ = kind == engine::PointerEventKind::Down;
  pressedAt_ = context().time().unscaledTime();
}

void HoldButton::Update() {
  if (!pressed_) return;
  heldFor_ = context().time().unscaledTime() - pressedAt_;
  if (fill) fill->fillAmount = progress();
  if (heldFor_ < holdSeconds) return;
  // Cleared before raising, so this press cannot raise again next frame and listeners already find
  // held() false.
  Reset();
  onHeld.Raise();
}

void HoldButton::OnDisable() { Reset(); }

void HoldButton::Reset() {
  pressed_ = false;
  heldFor_ = 0;
  if (fill) fill->fillAmount = 0;
}
