/*
 * Starts tweens on the colour, alpha, fill amount or text of UI components and sprites. Each
 * function wraps one field in small lambdas and passes them, with the component as target, to a
 * helper that takes the runner first; the runner comes from the component's own context.
 */
#include "engine/tween/ui_tweens.hpp"

#include <utility>

#include "engine/scene/engine_context.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/tween/value_tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"

namespace engine {

// The lambdas hold the component directly: the tween targets it, so they never run after it is gone.

Tween FadeTo(Graphic& g, float alpha, double duration) {
  Graphic* p = &g;
  // The six arguments select the helper that takes a runner, not this overload, so there is no
  // recursion. The setter writes the whole colour, the same field ColorTo animates.
  return FadeTo(g.context().tweens(), p, [p] { return p->color; }, [p](Color c) { p->color = c; }, alpha, duration);
}

Tween ColorTo(Graphic& g, Color to, double duration) {
  Graphic* p = &g;
  return ColorTo(g.context().tweens(), p, [p] { return p->color; }, [p](Color c) { p->color = c; }, to, duration);
}

Tween FadeTo(CanvasGroup& group, float alpha, double duration) {
  CanvasGroup* p = &group;
  // Here alpha is a plain float and not part of a colour, hence FloatTo.
  return FloatTo(group.context().tweens(), p, [p] { return p->alpha; }, [p](float a) { p->alpha = a; }, alpha,
                 duration);
}

Tween FadeTo(SpriteRenderer& s, float alpha, double duration) {
  SpriteRenderer* p = &s;
  return FadeTo(s.context().tweens(), p, [p] { return p->color; }, [p](Color c) { p->color = c; }, alpha, duration);
}

Tween ColorTo(SpriteRenderer& s, Color to, double duration) {
  SpriteRenderer* p = &s;
  return ColorTo(s.context().tweens(), p, [p] { return p->color; }, [p](Color c) { p->color = c; }, to, duration);
}

Tween FillTo(Image& image, float fillAmount, double duration) {
  Image* p = &image;
  return FloatTo(image.context().tweens(), p, [p] { return p->fillAmount; }, [p](float f) { p->fillAmount = f; },
                 fillAmount, duration);
}

Tween TypeText(Text& label, std::string text, double duration) {
  Text* p = &label;
  // Only a setter is passed; it replaces the label's whole string each time it runs.
  return TypeText(label.context().tweens(), p, [p](std::string s) { p->text = std::move(s); }, std::move(text),
                  duration);
}

}  // namespace engine
