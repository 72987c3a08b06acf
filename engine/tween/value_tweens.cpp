/*
 * Turns getter and setter pairs into tweens played by the given runner, each bound to its target
 * object. Colours and numbers go straight to the runner's typed To, a fade wraps the colour
 * accessors into float ones, and typed text gets a tween class of its own.
 */
#include "engine/tween/value_tweens.hpp"

#include <memory>
#include <utility>

#include "engine/tween/text_tween.hpp"
#include "engine/tween/tween_runner.hpp"

namespace engine {

Tween FadeTo(TweenRunner& runner, Object* target, std::function<Color()> get, std::function<void(Color)> set,
             float alpha, double duration) {
  // Copies get, because the setter below moves it away; with the two lambdas swapped this one
  // would capture a moved-from getter.
  std::function<float()> get_alpha = [get] { return get ? get().a : 0.0f; };
  std::function<void(float)> set_alpha = [get = std::move(get), set = std::move(set)](float a) {
    if (!set) return;
    Color c = get ? get() : Color();
    c.a = a;
    set(c);
  };
  return runner.To<float>(std::move(get_alpha), std::move(set_alpha), alpha, duration, target);
}

Tween ColorTo(TweenRunner& runner, Object* target, std::function<Color()> get, std::function<void(Color)> set,
              Color to, double duration) {
  return runner.To<Color>(std::move(get), std::move(set), to, duration, target);
}

Tween FloatTo(TweenRunner& runner, Object* target, std::function<float()> get, std::function<void(float)> set,
              float to, double duration) {
  return runner.To<float>(std::move(get), std::move(set), to, duration, target);
}

Tween TypeText(TweenRunner& runner, Object* target, std::function<void(std::string)> set, std::string text,
               double duration) {
  return runner.Add(std::make_unique<TextTween>(runner, std::move(set), std::move(text), duration), target);
}

}  // namespace engine
