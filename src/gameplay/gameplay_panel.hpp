#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "core/item.hpp"
#include "core/theme.hpp"
#include "engine/image/sprite.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/single_instance.hpp"
#include "engine/tween/sequence.hpp"
#include "gameplay/sprite_sheet_so.hpp"

namespace engine {
class AnimationClipPlayer;
class Button;
class Image;
class ParticleEffect;
class SceneObject;
class Text;
}  // namespace engine

// The egg screen: sets up the visit (ads, buttons, background, fade-in), cracks the egg on
// OnClickEgg, reveals and collects its item on OnEggOpen, sends the tapped item to the album
// and brings the next egg on OnEggChange, and animates Kiblo beside the egg.
//
// One egg's cycle, in seconds of game time: taps below the threshold flash and crack it;
// the opening tap flashes it, and 0.5 s later the egg hides, the item pops out with a cheer
// and is stored as collected, and it can be tapped 1.7 s after the tap; the item tap sends
// it to the album button, the new egg shows 1.5 s later and the album button works again
// at 2.0 s.
class GameplayPanel : public engine::SingleInstance<GameplayPanel> {
 public:
  // The first panel created; a later one destroys its own object.

  // The silhouette tint of the item hidden in a whole egg.
  static constexpr engine::Color SilhouetteColor{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
  static constexpr float SheetFps = 16;

  // While one lives, panels made draw their background, shell, item and cheer from `seed`
  // instead of the system's entropy, so that a test or a benchmark replays the same screens.
  class RepeatableDraws {
   public:
    explicit RepeatableDraws(std::uint32_t seed);
    ~RepeatableDraws();
    RepeatableDraws(const RepeatableDraws&) = delete;
    RepeatableDraws& operator=(const RepeatableDraws&) = delete;

   private:
    std::optional<std::uint32_t> previous_;
  };

  // --- editor-set -----------------------------------------------------------------------
  engine::Ref<engine::Button> backToMainMenuButton, collectionButton, faceCaptureButton;
  engine::Ref<engine::Image> collectionButtonImage;
  engine::Ref<engine::AnimationClipPlayer> collectionBtnAnim;
  engine::Ref<engine::Image> backgroundImage;
  std::vector<std::shared_ptr<engine::Sprite>> backgroundSprites;
  engine::Ref<engine::Image> kibloImage;
  std::vector<std::shared_ptr<SpriteSheetSO>> kibloSheets;  // [0] idle, [1] jump and laugh
  engine::Ref<engine::SceneObject> eggGO;
  engine::Ref<engine::Image> eggImage, eggMask;
  engine::Ref<engine::AnimationClipPlayer> eggAnimation;
  engine::Ref<engine::Image> openEggImage;
  std::shared_ptr<SpriteSheetSO> openEggSheets;
  engine::Ref<engine::SceneObject> itemGO;
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Text> itemNameText;
  std::vector<engine::Ref<engine::ParticleEffect>> itemParticle;
  engine::Ref<engine::SceneObject> sceneFader;

  // --- run time -------------------------------------------------------------------------
  bool isFirstInit = true;
  std::vector<Theme::EggShellSprite> eggShellSprites;
  std::vector<std::shared_ptr<engine::Sprite>> eggMaskSprites;
  Theme::EggShellSprite curEggShell;
  std::vector<std::shared_ptr<engine::Sprite>> collectionButtonSprite;
  std::shared_ptr<Item> itemInEgg;
  engine::RoutineHandle kibloImageCorou, openEggCorou;

  // The next egg: a shell and a hidden item drawn at random. The first call of a visit lays
  // the egg out at once; later ones (after an item tap) fly the item to the album first.
  void ChangeNewEgg();

  // Subscribes to the egg events, becomes Instance, prepares the first egg and the album
  // button's sprite.
  void Awake() override;
  // Ads, button handlers, a random background, the fade-in.
  void Start() override;
  void OnDestroy() override;

 private:
  void UpdateEggStatus(int eggClickCount);
  void SpawnRandomItem();
  void PlayOpenEggAnimation();
  void StartIdleMascot();
  void StartJumpMascot();
  void BackToSelectTheme();
  void PlayButtonSound();
  void ShowFaceCapturePanel();
  void FadeInEgg();
  void SetItemTakesHits(bool takes);
  engine::Button* itemButton() const;
  int Draw(size_t count);

  engine::Sequence flash_;  // the tap flash under way
  engine::Vec3 itemHome_;
  bool subscribed_ = false;
  static std::optional<std::uint32_t> repeatableSeed_;
  std::minstd_rand random_{repeatableSeed_ ? *repeatableSeed_ : std::random_device{}()};
};
