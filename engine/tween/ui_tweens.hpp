#pragma once
#include <string>

#include "engine/math/vec.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class SpriteRenderer;
class Text;

// Tweens of the UI graphics, played by the component's app and targeting the component: kill
// them by it, and they stop quietly when it (or its object) is destroyed. A fade changes
// the alpha only, so a colour tween running alongside keeps the other channels.
Tween FadeTo(Graphic& graphic, float alpha, double duration);  // images, raw images, texts
Tween ColorTo(Graphic& graphic, Color to, double duration);
Tween FadeTo(CanvasGroup& group, float alpha, double duration);
Tween FadeTo(SpriteRenderer& sprite, float alpha, double duration);
Tween ColorTo(SpriteRenderer& sprite, Color to, double duration);
Tween FillTo(Image& image, float fillAmount, double duration);
// Types `text` into the label letter by letter, linear unless eased otherwise.
Tween TypeText(Text& label, std::string text, double duration);

}  // namespace engine
