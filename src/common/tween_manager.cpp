/*
 * Builds tweens for images, texts, canvas groups, sprites and plain numbers on top of the engine's
 * tween functions. Versions with a start value write it to the component at once and then tween to
 * the target; velocity versions first turn the distance into a duration through DurationFor.
 * Delays and number tweens need the app linked through AppLink, while ShakeFail and
 * FallToGroundAnim take the tween runner from the object's own context. Instance() looks up the
 * settings record and sets the tween capacity when it does.
 */
#include "common/tween_manager.hpp"

#include <cmath>
#include <memory>
#include <utility>

#include "common/app_link.hpp"
#include "common/load_source.hpp"
#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/animation_curve.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"

namespace Orvik::Common {

using engine::Color;
using engine::Tween;

namespace {

// Keep this in step with the type name written out in the error text of Instance().
constexpr const char* TypeName = "TweenManager";

// The store owns the record; once the store is gone (another app) it is looked up again.
std::weak_ptr<TweenManager> loaded;

void SetUpTweening(engine::App& app) { app.tweens().SetCapacity(500, 50); }

// UTF-8 code points.
size_t CharacterCount(const std::string& s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
  // characters: a two-byte "é" adds 1. A separate combining accent counts as a character of its
  // own.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

TweenManager& TweenManager::Instance() {
  // While the record lives, this is the whole call: no lookup, and the tween capacity is not set
  // again.
  if (auto record = loaded.lock()) return *record;
  engine::App* app = AppLink::app();
  // The type is registered ahead of the load below, and the test keeps a repeated lookup in the
  // same app from registering it twice.
  if (app && !app->resources().HasRecordType(TypeName)) app->resources().RegisterRecordType<TweenManager>(TypeName);
  if (auto record = LoadSource::LoadObject<TweenManager>(AssetName)) {
    loaded = record;
    SetUpTweening(*app);
    return *record;
  }
  // A default-constructed fallback, so callers get a valid reference even without content. It is
  // not stored in `loaded`, so later calls search again and, with an app, log the error again
  // while the record is missing.
  static TweenManager missing;
  if (app) {
    app->log().Error(std::string("TweenManager: the \"") + AssetName +
                     "\" record is missing from the content; create a record of type TweenManager named \"" +
                     AssetName + "\"");
    SetUpTweening(*app);
  }
  return missing;
}

double TweenManager::DurationFor(float distance, float velocity) {
  // A distance of 0.75 at a velocity of 1.5 lasts 0.5 seconds. Zero, negative and NaN velocities
  // fail the test and give 0, so no infinite or negative duration reaches a tween.
  if (velocity > 0) return static_cast<double>(distance) / static_cast<double>(velocity);
  if (engine::App* app = AppLink::app()) {
    app->log().Warning("TweenManager: a velocity of " + std::to_string(velocity) +
                       " is not positive; the tween ends at once");
  }
  return 0;
}

// --- images, text labels, canvas groups, sprite renderers -----------------------------------

Tween TweenManager::TweenFillImageTime(engine::Image& image, float to, double duration, bool isUsingUnscaleTime) {
  return engine::FillTo(image, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenFillImageTime(engine::Image& image, float start, float to, double duration,
                                       bool isUsingUnscaleTime) {
  image.fillAmount = start;
  return TweenFillImageTime(image, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenFillImageVelocity(engine::Image& image, float to, float velocity, bool isUsingUnscaleTime) {
  // The distance is taken from the present fill when the call is made: going from 0.25 to 1 at a
  // velocity of 0.5 lasts 1.5 seconds.
  return TweenFillImageTime(image, to, DurationFor(std::abs(to - image.fillAmount), velocity), isUsingUnscaleTime);
}

Tween TweenManager::TweenFillImageVelocity(engine::Image& image, float start, float to, float velocity,
                                           bool isUsingUnscaleTime) {
  // This has to come first, because the call below measures its distance from image.fillAmount.
  image.fillAmount = start;
  return TweenFillImageVelocity(image, to, velocity, isUsingUnscaleTime);
}

Tween TweenManager::TweenChangeAlphaImage(engine::Image& image, float to, double duration, bool isUsingUnscaleTime) {
  return engine::FadeTo(image, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenChangeAlphaImage(engine::Image& image, float start, float to, double duration,
                                          bool isUsingUnscaleTime) {
  // Only the alpha is overwritten here, while the start colour of TweenColorImage replaces all
  // four channels.
  image.color.a = start;
  return TweenChangeAlphaImage(image, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenColorImage(engine::Image& image, Color to, double duration, bool isUsingUnscaleTime) {
  return engine::ColorTo(image, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenColorImage(engine::Image& image, Color start, Color to, double duration,
                                    bool isUsingUnscaleTime) {
  image.color = start;
  return TweenColorImage(image, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenerColorText(engine::Text& text, Color to, double duration, bool isUsingUnscaleTime) {
  return engine::ColorTo(text, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenerColorText(engine::Text& text, Color start, Color to, double duration,
                                     bool isUsingUnscaleTime) {
  // The start colour brings its own alpha, so a label that was faded out shows again at once when
  // start.a is 1.
  text.color = start;
  return TweenerColorText(text, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenChangeAlphaText(engine::Text& text, float to, double duration, bool isUsingUnscaleTime) {
  return engine::FadeTo(text, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenChangeAlphaText(engine::Text& text, float start, float to, double duration,
                                         bool isUsingUnscaleTime) {
  text.color.a = start;
  return TweenChangeAlphaText(text, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenRunTextTime(engine::Text& text, std::string st, double duration, bool isUsingUnscaleTime) {
  // Linear easing reveals the letters at an even pace, which the seconds per letter of
  // TweenRunTextVelocity rely on.
  return engine::TypeText(text, std::move(st), duration).SetEase(engine::Ease::Linear).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenRunTextVelocity(engine::Text& text, std::string st, double secondPerLetter,
                                         bool isUsingUnscaleTime) {
  // The argument is seconds per letter, so a larger value types more slowly: 20 characters at 0.05
  // last 1 second. The count is taken before `st` is moved away on the next line.
  const double duration = static_cast<double>(CharacterCount(st)) * secondPerLetter;
  return TweenRunTextTime(text, std::move(st), duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenChangeAlphaCanvasGroup(engine::CanvasGroup& group, float to, double duration,
                                                bool isUsingUnscaleTime) {
  return engine::FadeTo(group, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenChangeAlphaCanvasGroup(engine::CanvasGroup& group, float start, float to, double duration,
                                                bool isUsingUnscaleTime) {
  group.alpha = start;
  return TweenChangeAlphaCanvasGroup(group, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenChangeAlphaSpriteRend(engine::SpriteRenderer& sprite, float to, double duration,
                                               bool isUsingUnscaleTime) {
  return engine::FadeTo(sprite, to, duration).SetUpdate(isUsingUnscaleTime);
}

Tween TweenManager::TweenChangeAlphaSpriteRend(engine::SpriteRenderer& sprite, float start, float to,
                                               double duration, bool isUsingUnscaleTime) {
  sprite.color.a = start;
  return TweenChangeAlphaSpriteRend(sprite, to, duration, isUsingUnscaleTime);
}

Tween TweenManager::TweenColorSpriteRend(engine::SpriteRenderer& sprite, Color start, Color to, double duration,
                                         bool isUsingUnscaleTime) {
  sprite.color = start;
  return engine::ColorTo(sprite, to, duration).SetUpdate(isUsingUnscaleTime);
}

// --- plain numbers, delays, eased values, kills -----------------------------------------------

Tween TweenManager::TweenDelay(double delayTime, std::function<void()> callback, bool isUsingUnscaleTime) {
  engine::App* app = AppLink::app();
  // Without an app there is no runner to hold the callback, so it is dropped and does not run.
  if (!app) return Tween();
  return app->tweens().DelayedCall(delayTime, std::move(callback), isUsingUnscaleTime);
}

Tween TweenManager::TweenFloatTime(float from, float to, double duration, std::function<void(float)> onUpdate) {
  engine::App* app = AppLink::app();
  if (!app) return Tween();
  return app->tweens().Float(from, to, duration, std::move(onUpdate));
}

Tween TweenManager::TweenFloatVelocity(float from, float to, float velocity, std::function<void(float)> onUpdate) {
  // The direction does not matter: from 10 to 4 at a velocity of 3 lasts 2 seconds.
  return TweenFloatTime(from, to, DurationFor(std::abs(from - to), velocity), std::move(onUpdate));
}

float TweenManager::TweenEasedValue(float from, float to, float lifetimePercentage, engine::Ease ease) {
  // A plain calculation that starts no tween: from 10 to 20 at 0.25 with Linear gives 12.5. The
  // result is not clamped, so an ease that overshoots, such as OutBack, can go beyond `to`.
  return from + (to - from) * engine::Evaluate(ease, lifetimePercentage);
}

float TweenManager::TweenEasedValue(float from, float to, float lifetimePercentage,
                                    const engine::AnimationCurve& ease) {
  // The curve's own values decide the ends: `to` is reached only where the curve evaluates to 1.
  return from + (to - from) * ease.Evaluate(lifetimePercentage);
}

void TweenManager::KillTween(Tween tween) {
  // Thanks to this test, callers may pass a tween that has already ended without tracking its
  // state.
  if (!tween.IsActive()) return;
  tween.Pause();
  tween.Kill(false);
}

void TweenManager::KillAllTween() {
  // This acts on the app's whole runner, so tweens started outside this class are affected too.
  if (engine::App* app = AppLink::app()) app->tweens().KillAll(false);
}

// --- composite animations -----------------------------------------------------------------------

Tween TweenManager::ScaleToShow(engine::SceneObject& obj) {
  // Starting from 0 makes an object that is already visible vanish and grow again. OutBack goes
  // slightly past full size before it settles at 1, whatever scale the object had before.
  obj.transform().SetLocalScale({0, 0, 0});
  return engine::ScaleTo(obj, engine::Vec3::One(), 0.4).SetEase(engine::Ease::OutBack);
}

Tween TweenManager::ScaleToHide(engine::SceneObject& obj) {
  // Starts from full size even if the object was smaller. InBack swells it a little before it
  // shrinks. The object is not deactivated here, so at the end it is still there at scale 0.
  obj.transform().SetLocalScale(engine::Vec3::One());
  return engine::ScaleTo(obj, engine::Vec3(0, 0, 0), 0.4).SetEase(engine::Ease::InBack);
}

engine::Sequence TweenManager::ShakeFail(engine::SceneObject& trans) {
  using engine::RotateMode;
  engine::Sequence s = trans.context().tweens().CreateSequence();
  // From rest this swings 15 degrees one way, 30 back and 15 to the middle. The middle step gets
  // twice the time, so each averages 150 degrees a second, 0.4 seconds in all. It ends at rotation
  // zero, not at the rotation the object had before.
  s.Append(engine::LocalRotateTo(trans, {0, 0, 15}, 0.1, RotateMode::Fast))
      .Append(engine::LocalRotateTo(trans, {0, 0, -15}, 0.2, RotateMode::Fast))
      .Append(engine::LocalRotateTo(trans, {0, 0, 0}, 0.1, RotateMode::Fast));
  // With the object as target, a FallToGroundAnim on it ends this shake too.
  s.SetTarget(&trans);
  return s;
}

void TweenManager::ScaleConfirm(engine::SceneObject& trans, std::function<void()> onComplete) {
  engine::SceneObject* target = &trans;
  // The completion only runs while the target lives (the tween stops quietly with it).
  engine::ScaleTo(trans, 1.2f, 0.2).OnComplete([target, done = std::move(onComplete)]() mutable {
    // The second tween starts only when the first completes, so `done` runs about 0.3 seconds
    // after the call. It is moved on rather than copied, which is why the lambda is mutable.
    engine::ScaleTo(*target, 1.0f, 0.1).OnComplete(std::move(done));
  });
}

Tween TweenManager::JumpTo(engine::SceneObject& trans, engine::Vec3 to) {
  return TweenJumpTime(trans, to, 3, 1, 0.5, false, false);
}

void TweenManager::FallToGroundAnim(engine::SceneObject& trans) {
  engine::TweenRunner& runner = trans.context().tweens();
  // Earlier tweens of the object end first, since two of them writing its scale would fight. That
  // covers whatever else targets the object, a movement included.
  runner.KillTarget(&trans, false);
  engine::Sequence s = runner.CreateSequence();
  // Squashes to 1.1 by 0.9, stretches to 0.9 by 1.1 and returns to 1 within 0.25 seconds. The
  // first step starts from the scale a killed tween left behind, and the last one brings the
  // object back to exactly 1.
  s.Append(engine::ScaleTo(trans, engine::Vec3(1.1f, 0.9f, 1), 0.1))
      .Append(engine::ScaleTo(trans, engine::Vec3(0.9f, 1.1f, 1), 0.1))
      .Append(engine::ScaleTo(trans, engine::Vec3::One(), 0.05));
  // Lets the KillTarget above find this sequence when the animation is started again before it
  // ends.
  s.SetTarget(&trans);
}

}  // namespace Orvik::Common
