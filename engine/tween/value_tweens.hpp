#pragma once
#include <functional>
#include <string>

#include "engine/math/vec.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class Object;
class TweenRunner;

// Tweens of a property reached through a getter and a setter, for the graphics' colour,
// alpha, fill amount and text. `target` is the object that owns the property (an image, a
// text label, a canvas group, a sprite renderer...): the tween stops quietly once it is
// destroyed, so the getter and setter may refer to it directly.

// The alpha of a colour property; the other channels are read afresh at every update, so
// a colour tween running alongside keeps its say over them.
Tween FadeTo(TweenRunner& runner, Object* target, std::function<Color()> get, std::function<void(Color)> set,
             float alpha, double duration);
Tween ColorTo(TweenRunner& runner, Object* target, std::function<Color()> get, std::function<void(Color)> set,
              Color to, double duration);
// A number property (a canvas group's alpha, an image's fill amount...).
Tween FloatTo(TweenRunner& runner, Object* target, std::function<float()> get, std::function<void(float)> set,
              float to, double duration);
// Types `text` in letter by letter (see TextTween), linear unless eased otherwise.
Tween TypeText(TweenRunner& runner, Object* target, std::function<void(std::string)> set, std::string text,
               double duration);

}  // namespace engine
