/*
 * Turns an Ease value into a curve function or a printable name. Both lookups index a table by the
 * enum's integer value, so table order and enum order must agree.
 */
#include "engine/tween/ease.hpp"

#include <tweeny/easing.h>

namespace engine {

namespace {

using E = tweeny::easing;

// The curves come from tweeny's easing functions. Its exponential curves miss 0 and 1 by
// 2^-10 and its elastic ones snap near the ends, so every curve pins its ends here.
template <auto Fn>
float Pinned(float t) {
  // The negated test also catches NaN, for which t > 0 is false, and gives 0.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return Fn.run(t, 0.f, 1.f);
}

// Entry i belongs to the enumerator with value i: Ease::OutQuad is 5 and finds quadraticOut here.
// An enumerator added without its entry would leave a null pointer at the end of the table.
constexpr EaseCurve kCurves[kEaseCount] = {
    &Pinned<E::linear>,
    &Pinned<E::sinusoidalIn>, &Pinned<E::sinusoidalOut>, &Pinned<E::sinusoidalInOut>,
    &Pinned<E::quadraticIn>, &Pinned<E::quadraticOut>, &Pinned<E::quadraticInOut>,
    &Pinned<E::cubicIn>, &Pinned<E::cubicOut>, &Pinned<E::cubicInOut>,
    &Pinned<E::quarticIn>, &Pinned<E::quarticOut>, &Pinned<E::quarticInOut>,
    &Pinned<E::quinticIn>, &Pinned<E::quinticOut>, &Pinned<E::quinticInOut>,
    &Pinned<E::exponentialIn>, &Pinned<E::exponentialOut>, &Pinned<E::exponentialInOut>,
    &Pinned<E::circularIn>, &Pinned<E::circularOut>, &Pinned<E::circularInOut>,
    &Pinned<E::backIn>, &Pinned<E::backOut>, &Pinned<E::backInOut>,
    &Pinned<E::elasticIn>, &Pinned<E::elasticOut>, &Pinned<E::elasticInOut>,
    &Pinned<E::bounceIn>, &Pinned<E::bounceOut>, &Pinned<E::bounceInOut>,
};

}  // namespace

EaseCurve CurveOf(Ease ease) {
  int i = static_cast<int>(ease);
  // A value cast from outside the enum falls back to entry 0, Linear, so the lookup stays inside
  // the table.
  return kCurves[i >= 0 && i < kEaseCount ? i : 0];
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
  // Unlike CurveOf, an out-of-range value shows as "?" instead of passing for Linear.
  return i >= 0 && i < kEaseCount ? kNames[i] : "?";
}

}  // namespace engine
