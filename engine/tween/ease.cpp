#include "engine/tween/ease.hpp"

#include <tweeny/easing.h>

namespace engine {

namespace {
using E = tweeny::easing;
}  // namespace

// The curves come from tweeny's easing functions. Its exponential curves miss 0 and 1 by
// 2^-10 and its elastic ones snap near the ends, so the ends are pinned here.
float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return E::sinusoidalIn.run(t, 0.f, 1.f);
    case Ease::OutSine: return E::sinusoidalOut.run(t, 0.f, 1.f);
    case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.f, 1.f);
    case Ease::InQuad: return E::quadraticIn.run(t, 0.f, 1.f);
    case Ease::OutQuad: return E::quadraticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.f, 1.f);
    case Ease::InCubic: return E::cubicIn.run(t, 0.f, 1.f);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.f, 1.f);
    case Ease::InOutCubic: return E::cubicInOut.run(t, 0.f, 1.f);
    case Ease::InQuart: return E::quarticIn.run(t, 0.f, 1.f);
    case Ease::OutQuart: return E::quarticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuart: return E::quarticInOut.run(t, 0.f, 1.f);
    case Ease::InQuint: return E::quinticIn.run(t, 0.f, 1.f);
    case Ease::OutQuint: return E::quinticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuint: return E::quinticInOut.run(t, 0.f, 1.f);
    case Ease::InExpo: return E::exponentialIn.run(t, 0.f, 1.f);
    case Ease::OutExpo: return E::exponentialOut.run(t, 0.f, 1.f);
    case Ease::InOutExpo: return E::exponentialInOut.run(t, 0.f, 1.f);
    case Ease::InCirc: return E::circularIn.run(t, 0.f, 1.f);
    case Ease::OutCirc: return E::circularOut.run(t, 0.f, 1.f);
    case Ease::InOutCirc: return E::circularInOut.run(t, 0.f, 1.f);
    case Ease::InBack: return E::backIn.run(t, 0.f, 1.f);
    case Ease::OutBack: return E::backOut.run(t, 0.f, 1.f);
    case Ease::InOutBack: return E::backInOut.run(t, 0.f, 1.f);
    case Ease::InElastic: return E::elasticIn.run(t, 0.f, 1.f);
    case Ease::OutElastic: return E::elasticOut.run(t, 0.f, 1.f);
    case Ease::InOutElastic: return E::elasticInOut.run(t, 0.f, 1.f);
    case Ease::InBounce: return E::bounceIn.run(t, 0.f, 1.f);
    case Ease::OutBounce: return E::bounceOut.run(t, 0.f, 1.f);
    case Ease::InOutBounce: return E::bounceInOut.run(t, 0.f, 1.f);
  }
  return t;
}

const char* EaseName(Ease ease) {
  static constexpr const char* kNames[kEaseCount] = {
      "Linear",
      "InSine", "OutSine", "InOutSine",
      "InQuad", "OutQuad", "InOutQuad",
      "InCubic", "OutCubic", "InOutCubic",
      "InQuart", "OutQuart", "InOutQuart",
      "InQuint", "OutQuint", "InOutQuint",
      "InExpo", "OutExpo", "InOutExpo",
      "InCirc", "OutCirc", "InOutCirc",
      "InBack", "OutBack", "InOutBack",
      "InElastic", "OutElastic", "InOutElastic",
      "InBounce", "OutBounce", "InOutBounce",
  };
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : "?";
}

}  // namespace engine
