#pragma once
#include <functional>
#include <string>

#include "engine/math/vec.hpp"
#include "engine/store/record.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class AnimationCurve;
class Camera;
class CanvasGroup;
class Image;
class SceneObject;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace Orvik::Common {

// Named shortcuts over the engine's tween library, itself a settings record (asset "Tween
// setting", type "TweenManager", no fields). Screens may use the library directly; these
// are for the ones that want the shortcuts.
//
// Within a family:
//   - a time form takes `duration` in seconds;
//   - a velocity form takes `velocity` instead (units of the property per second) and lasts
//     the distance still to cover, read when called, divided by it: the absolute difference
//     for one number or coordinate, the straight-line distance for vectors; a zero distance
//     gives a zero-length tween. Velocities are positive: one of 0 or less is a warning and
//     the tween ends at once;
//   - a start form (`start` before `to`) first sets the property to `start`, then runs the
//     plain form, so its distance is measured from `start`;
//   - `isUsingUnscaleTime` true runs the tween in real time, false in game time.
// Transform families target a scene object (its transform), local or world as `isLocal`
// says; the rectangle ones need a rectangle transform (without one: a warning and an empty
// handle). Tweens use the library's default easing unless a comment names another, target
// what they animate (so they stop quietly once it is destroyed), and return the tween
// started, for easing, callbacks or a kill; the facade keeps none of them.
class TweenManager : public engine::Record {
 public:
  static constexpr const char* AssetName = "Tween setting";

  // The record, loaded through LoadSource on first access; then the linked app's tween
  // library is set up once (room for 500 tweens and 50 sequences). While the record is
  // missing, every access looks again, logs an error asking for it and sets the library up
  // again, and answers with a stand-in that works the same.
  static TweenManager& Instance();
  // Nothing; calling it through Instance() forces the load.
  void Preload() {}

  // --- images, text labels, canvas groups, sprite renderers -----------------------------
  engine::Tween TweenFillImageTime(engine::Image& image, float to, double duration, bool isUsingUnscaleTime = false);
  engine::Tween TweenFillImageTime(engine::Image& image, float start, float to, double duration,
                                   bool isUsingUnscaleTime = false);
  engine::Tween TweenFillImageVelocity(engine::Image& image, float to, float velocity, bool isUsingUnscaleTime = false);
  engine::Tween TweenFillImageVelocity(engine::Image& image, float start, float to, float velocity,
                                       bool isUsingUnscaleTime = false);
  // The alpha only; the start form sets the alpha and keeps the colour.
  engine::Tween TweenChangeAlphaImage(engine::Image& image, float to, double duration, bool isUsingUnscaleTime = false);
  engine::Tween TweenChangeAlphaImage(engine::Image& image, float start, float to, double duration,
                                      bool isUsingUnscaleTime = false);
  engine::Tween TweenColorImage(engine::Image& image, engine::Color to, double duration,
                                bool isUsingUnscaleTime = false);
  engine::Tween TweenColorImage(engine::Image& image, engine::Color start, engine::Color to, double duration,
                                bool isUsingUnscaleTime = false);
  engine::Tween TweenerColorText(engine::Text& text, engine::Color to, double duration,
                                 bool isUsingUnscaleTime = false);
  engine::Tween TweenerColorText(engine::Text& text, engine::Color start, engine::Color to, double duration,
                                 bool isUsingUnscaleTime = false);
  engine::Tween TweenChangeAlphaText(engine::Text& text, float to, double duration, bool isUsingUnscaleTime = false);
  engine::Tween TweenChangeAlphaText(engine::Text& text, float start, float to, double duration,
                                     bool isUsingUnscaleTime = false);
  // Types `st` in letter by letter (markup tags come in whole), linear. The velocity form
  // lasts the number of characters of `st` times `secondPerLetter`.
  engine::Tween TweenRunTextTime(engine::Text& text, std::string st, double duration, bool isUsingUnscaleTime = false);
  engine::Tween TweenRunTextVelocity(engine::Text& text, std::string st, double secondPerLetter,
                                     bool isUsingUnscaleTime = false);
  engine::Tween TweenChangeAlphaCanvasGroup(engine::CanvasGroup& group, float to, double duration,
                                            bool isUsingUnscaleTime = false);
  engine::Tween TweenChangeAlphaCanvasGroup(engine::CanvasGroup& group, float start, float to, double duration,
                                            bool isUsingUnscaleTime = false);
  engine::Tween TweenChangeAlphaSpriteRend(engine::SpriteRenderer& sprite, float to, double duration,
                                           bool isUsingUnscaleTime = false);
  engine::Tween TweenChangeAlphaSpriteRend(engine::SpriteRenderer& sprite, float start, float to, double duration,
                                           bool isUsingUnscaleTime = false);
  // Start form only.
  engine::Tween TweenColorSpriteRend(engine::SpriteRenderer& sprite, engine::Color start, engine::Color to,
                                     double duration, bool isUsingUnscaleTime = false);

  // --- transforms: local scale ------------------------------------------------------------
  engine::Tween TweenScaleTime(engine::SceneObject& trans, engine::Vec3 to, double duration,
                               bool isUsingUnscaleTime = false);
  engine::Tween TweenScaleTime(engine::SceneObject& trans, engine::Vec3 start, engine::Vec3 to, double duration,
                               bool isUsingUnscaleTime = false);
  // Scale y only, x and z kept.
  engine::Tween TweenScaleY(engine::SceneObject& trans, float to, double duration, bool isUsingUnscaleTime = false);
  engine::Tween TweenScaleY(engine::SceneObject& trans, float start, float to, double duration,
                            bool isUsingUnscaleTime = false);
  // Uniform scale (to, to, to); the velocity form measures from the current scale x.
  engine::Tween TweenScale(engine::SceneObject& trans, float to, double duration, bool isUsingUnscaleTime = false);
  engine::Tween TweenScale(engine::SceneObject& trans, float start, float to, double duration,
                           bool isUsingUnscaleTime = false);
  engine::Tween TweenScaleVelocity(engine::SceneObject& trans, float to, float velocity,
                                   bool isUsingUnscaleTime = false);
  engine::Tween TweenScaleVelocity(engine::SceneObject& trans, float start, float to, float velocity,
                                   bool isUsingUnscaleTime = false);

  // --- rectangles: size -------------------------------------------------------------------
  engine::Tween TweenSizeDelta(engine::SceneObject& rect, engine::Vec2 to, double duration,
                               bool isUsingUnscaleTime = false);
  engine::Tween TweenSizeDelta(engine::SceneObject& rect, engine::Vec2 start, engine::Vec2 to, double duration,
                               bool isUsingUnscaleTime = false);
  // Size y only, x kept; no start form.
  engine::Tween TweenSizeDeltaY(engine::SceneObject& rect, float to, double duration, bool isUsingUnscaleTime = false);

  // --- transforms: position, jumps, rotation, shake ----------------------------------------
  engine::Tween TweenMoveTime(engine::SceneObject& trans, engine::Vec3 to, double duration, bool isLocal = false,
                              bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveTime(engine::SceneObject& trans, engine::Vec3 start, engine::Vec3 to, double duration,
                              bool isLocal = false, bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveVelocity(engine::SceneObject& trans, engine::Vec3 to, float velocity, bool isLocal = false,
                                  bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveVelocity(engine::SceneObject& trans, engine::Vec3 start, engine::Vec3 to, float velocity,
                                  bool isLocal = false, bool isUsingUnscaleTime = false);
  // One coordinate only.
  engine::Tween TweenMoveVelocityX(engine::SceneObject& trans, float to, float velocity, bool isLocal = false,
                                   bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveVelocityX(engine::SceneObject& trans, float start, float to, float velocity,
                                   bool isLocal = false, bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveVelocityY(engine::SceneObject& trans, float to, float velocity, bool isLocal = false,
                                   bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveVelocityY(engine::SceneObject& trans, float start, float to, float velocity,
                                   bool isLocal = false, bool isUsingUnscaleTime = false);
  // `numJump` hops `jumpPower` high to `to`.
  engine::Tween TweenJumpTime(engine::SceneObject& trans, engine::Vec3 to, float jumpPower, int numJump,
                              double duration, bool isLocal = false, bool isUsingUnscaleTime = false);
  engine::Tween TweenJumpTime(engine::SceneObject& trans, engine::Vec3 start, engine::Vec3 to, float jumpPower,
                              int numJump, double duration, bool isLocal = false, bool isUsingUnscaleTime = false);
  engine::Tween TweenJumpVelocity(engine::SceneObject& trans, engine::Vec3 to, float jumpPower, int numJump,
                                  float velocity, bool isLocal = false, bool isUsingUnscaleTime = false);
  engine::Tween TweenJumpVelocity(engine::SceneObject& trans, engine::Vec3 start, engine::Vec3 to, float jumpPower,
                                  int numJump, float velocity, bool isLocal = false, bool isUsingUnscaleTime = false);
  // Euler angles in degrees.
  engine::Tween TweenRotate(engine::SceneObject& trans, engine::Vec3 to, double duration,
                            engine::RotateMode mode = engine::RotateMode::Fast, bool isLocal = false,
                            bool isUsingUnscaleTime = false);
  engine::Tween TweenRotate(engine::SceneObject& trans, engine::Vec3 start, engine::Vec3 to, double duration,
                            engine::RotateMode mode = engine::RotateMode::Fast, bool isLocal = false,
                            bool isUsingUnscaleTime = false);
  // Shakes the local position `strength` far on each axis and brings it back; no start form.
  engine::Tween TweenShake(engine::SceneObject& trans, double duration, float strength = 1, int vibrato = 10,
                           float randomness = 90, bool snapping = false, bool fadeOut = true,
                           bool isUsingUnscaleTime = false);

  // --- rectangles: anchored position --------------------------------------------------------
  engine::Tween TweenMoveAnchorTime(engine::SceneObject& rect, engine::Vec2 to, double duration,
                                    bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveAnchorTime(engine::SceneObject& rect, engine::Vec2 start, engine::Vec2 to, double duration,
                                    bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveAnchorVelocity(engine::SceneObject& rect, engine::Vec2 to, float velocity,
                                        bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveAnchorVelocity(engine::SceneObject& rect, engine::Vec2 start, engine::Vec2 to,
                                        float velocity, bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveAnchorTimeX(engine::SceneObject& rect, float to, double duration,
                                     bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveAnchorTimeX(engine::SceneObject& rect, float start, float to, double duration,
                                     bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveAnchorVelocityX(engine::SceneObject& rect, float to, float velocity,
                                         bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveAnchorVelocityX(engine::SceneObject& rect, float start, float to, float velocity,
                                         bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveAnchorTimeY(engine::SceneObject& rect, float to, double duration,
                                     bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveAnchorTimeY(engine::SceneObject& rect, float start, float to, double duration,
                                     bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveAnchorVelocityY(engine::SceneObject& rect, float to, float velocity,
                                         bool isUsingUnscaleTime = false);
  engine::Tween TweenMoveAnchorVelocityY(engine::SceneObject& rect, float start, float to, float velocity,
                                         bool isUsingUnscaleTime = false);

  // --- cameras: orthographic size; no start forms ---------------------------------------------
  engine::Tween TweenOrthoCameraSize(engine::Camera& camera, float to, double duration,
                                     bool isUsingUnscaleTime = false);
  engine::Tween TweenOrthoCameraSizeVelocity(engine::Camera& camera, float to, float velocity,
                                             bool isUsingUnscaleTime = false);

  // --- plain numbers, delays, eased values, kills (the linked app's tweens) -----------------
  // `callback` after `delayTime` seconds (real seconds when isUsingUnscaleTime).
  engine::Tween TweenDelay(double delayTime, std::function<void()> callback, bool isUsingUnscaleTime = false);
  // A number from `from` to `to`, each new value passed to `onUpdate` (may be empty); game time.
  engine::Tween TweenFloatTime(float from, float to, double duration, std::function<void(float)> onUpdate = {});
  // Lasting abs(from - to) / velocity.
  engine::Tween TweenFloatVelocity(float from, float to, float velocity, std::function<void(float)> onUpdate = {});
  // from + (to - from) x the eased fraction at `lifetimePercentage` (0 start, 1 end); no
  // tween is started. The curve form evaluates the curve at `lifetimePercentage` instead.
  float TweenEasedValue(float from, float to, float lifetimePercentage, engine::Ease ease);
  float TweenEasedValue(float from, float to, float lifetimePercentage, const engine::AnimationCurve& ease);
  // A tween that is still active is paused and killed without completing; otherwise nothing.
  void KillTween(engine::Tween tween);
  // Every running tween killed without completing.
  void KillAllTween();

  // --- composite animations (game time) --------------------------------------------------------
  // Local scale set to 0, then to 1 over 0.4 s, OutBack.
  engine::Tween ScaleToShow(engine::SceneObject& obj);
  // Local scale set to 1, then to 0 over 0.4 s, InBack.
  engine::Tween ScaleToHide(engine::SceneObject& obj);
  // Local rotations the shortest way: to z 15 over 0.1 s, to z -15 over 0.2 s, back to 0
  // over 0.1 s (0.4 s in all). The sequence targets `trans`.
  engine::Sequence ShakeFail(engine::SceneObject& trans);
  // Local scale to 1.2 over 0.2 s, then to 1 over 0.1 s, then `onComplete` (may be empty).
  void ScaleConfirm(engine::SceneObject& trans, std::function<void()> onComplete);
  // A world jump to `to`: power 3, one hop, 0.5 s.
  engine::Tween JumpTo(engine::SceneObject& trans, engine::Vec3 to);
  // Kills the tweens on `trans` without completing them, then a squash of local scales:
  // (1.1, 0.9, 1) over 0.1 s, (0.9, 1.1, 1) over 0.1 s, (1, 1, 1) over 0.05 s. The sequence
  // targets `trans`, so calling it again cuts the previous squash short.
  void FallToGroundAnim(engine::SceneObject& trans);

 private:
  // The duration of a velocity form: `distance` / `velocity`, 0 (with a warning) for a
  // velocity that is not positive.
  static double DurationFor(float distance, float velocity);
};

}  // namespace Orvik::Common
