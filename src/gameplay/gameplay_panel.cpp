/*
 * Drives the egg screen from three game events, which Awake connects to UpdateEggStatus,
 * SpawnRandomItem and ChangeNewEgg. ChangeNewEgg draws a shell and an item into curEggShell and
 * itemInEgg, and the other two show or store what was drawn, so it has to run before the first
 * tap. The longer effects are tween sequences whose callbacks run after the method has returned;
 * they hold a Ref to the panel and test it before they touch a member. Kiblo and the tap flash are
 * sprite-sheet routines, each with one handle that is stopped before a new run replaces it.
 */
#include "gameplay/gameplay_panel.hpp"

#include <algorithm>
#include <string>

#include "ads/ads_manager.hpp"
#include "core/audio_manager.hpp"
#include "core/data_manager.hpp"
#include "core/game_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/animation_clip_player.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/text.hpp"
#include "flow/scene_fader.hpp"
#include "gameplay/animation_sheet_manager.hpp"
#include "gameplay/item_name_voice.hpp"

using engine::Ease;

namespace {

void Play(const char* sound) {
  if (auto* audio = AudioManager::Instance.get()) audio->Play(sound);
}

void ShowSprite(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
  if (image) image->sprite = sprite;
}

}  // namespace

// Subscribes before it claims the instance, so a panel that loses the claim has handlers too;
// subscribed_ lets OnDestroy take them back in both cases.
void GameplayPanel::Awake() {
  GameEvents::OnClickEgg.Add(this, &GameplayPanel::UpdateEggStatus);
  GameEvents::OnEggOpen.Add(this, &GameplayPanel::SpawnRandomItem);
  GameEvents::OnEggChange.Add(this, &GameplayPanel::ChangeNewEgg);
  subscribed_ = true;
  if (!ClaimInstance()) return;

  GameManager* game = GameManager::Instance.get();
  if (!game) {
    context().log().Error("GameplayPanel: no GameManager; the egg screen stays empty");
    return;
  }
  // Both lists have to be filled before ChangeNewEgg, which draws the shell from one and lays the
  // first mask of the other.
  eggShellSprites = game->eggShellSprites;
  eggMaskSprites = game->eggCrackedMasks;
  ChangeNewEgg();
  collectionButtonSprite = game->collectionButtonSprite;
  // Sprite 0 stands for an empty album, sprite 1 for one that holds an item or more.
  size_t shown = game->collectedItems.empty() ? 0 : 1;
  if (shown < collectionButtonSprite.size()) ShowSprite(collectionButtonImage, collectionButtonSprite[shown]);
}

void GameplayPanel::Start() {
  GameManager* game = GameManager::Instance.get();
  if (auto* ads = Orvik::Ads::AdsManager::Instance()) {
    // Without a GameManager the flag cannot be read, and the interstitial is shown. The banner
    // does not depend on the flag.
    if (!game || !game->isJustShowRewardVideo) ads->ShowInterstitial(nullptr);
    ads->ShowBanner();
  }

  if (backToMainMenuButton) {
    backToMainMenuButton->onClick.Add(this, &GameplayPanel::BackToSelectTheme);
    backToMainMenuButton->onClick.Add(this, &GameplayPanel::PlayButtonSound);
  }
  if (collectionButton) collectionButton->onClick.Add(this, &GameplayPanel::PlayButtonSound);
  if (faceCaptureButton) {
    faceCaptureButton->onClick.Add(this, &GameplayPanel::PlayButtonSound);
    faceCaptureButton->onClick.Add(this, &GameplayPanel::ShowFaceCapturePanel);
  }
  if (backgroundImage && !backgroundSprites.empty()) {
    backgroundImage->sprite = backgroundSprites[static_cast<size_t>(Draw(backgroundSprites.size()))];
  }
  if (sceneFader) sceneFader->SetActive(true);
}

void GameplayPanel::OnDestroy() {
  if (subscribed_) {
    GameEvents::OnClickEgg.Remove(this, &GameplayPanel::UpdateEggStatus);
    GameEvents::OnEggOpen.Remove(this, &GameplayPanel::SpawnRandomItem);
    GameEvents::OnEggChange.Remove(this, &GameplayPanel::ChangeNewEgg);
  }
  // Each button is asked to drop all three handlers although none was given all of them, so Remove
  // has to accept a handler that was not added.
  for (auto* button : {backToMainMenuButton.get(), collectionButton.get(), faceCaptureButton.get()}) {
    if (!button) continue;
    button->onClick.Remove(this, &GameplayPanel::BackToSelectTheme);
    button->onClick.Remove(this, &GameplayPanel::PlayButtonSound);
    button->onClick.Remove(this, &GameplayPanel::ShowFaceCapturePanel);
  }
  // A panel that lost the claim must leave the reference to the winner in place.
  if (Instance.get() == this) Instance.reset();
}

std::optional<std::uint32_t> GameplayPanel::repeatableSeed_;

// Guards nest: with seed 1 outside and seed 2 inside, leaving the inner scope brings 1 back. The
// seed is read once, when a panel's random_ is built, so a panel that already exists keeps its own
// sequence.
GameplayPanel::RepeatableDraws::RepeatableDraws(std::uint32_t seed) : previous_(repeatableSeed_) {
  repeatableSeed_ = seed;
}
GameplayPanel::RepeatableDraws::~RepeatableDraws() { repeatableSeed_ = previous_; }

// Returns a uniform index from 0 to count - 1, so a count of 5 gives 0 to 4. An empty list yields
// 0 as well, so callers test for emptiness before they index. The draws of a panel share one
// generator: adding or moving a draw changes what a given seed replays.
int GameplayPanel::Draw(size_t count) {
  if (count == 0) return 0;
  return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(random_);
}

engine::Button* GameplayPanel::itemButton() const { return itemGO ? itemGO->GetComponent<engine::Button>() : nullptr; }

void GameplayPanel::SetItemTakesHits(bool takes) {
  if (itemImage) itemImage->raycastTarget = takes;
}

// --- the egg ---------------------------------------------------------------------------

void GameplayPanel::PlayOpenEggAnimation() {
  // The flash takes 0.75 s: 0.25 up, 0.25 held, 0.25 down. The sheet under it loops without end
  // and runs on at alpha 0 until the next flash stops it.
  if (openEggImage) {
    // A new tap takes the flash over; two flashes fading one image at once would cut it short.
    flash_.Kill();
    engine::Ref<GameplayPanel> self(this);
    flash_ = context().tweens().CreateSequence();
    flash_.Append(engine::FadeTo(*openEggImage, 0, 0))
        .AppendCallback([self] {
          if (!self || !self->openEggImage || !self->openEggSheets) return;
          // Without this the previous endless run and the new one would both write sprites to
          // openEggImage.
          AnimationSheetManager::StopAnimation(self.get(), self->openEggCorou);
          self->openEggCorou =
              AnimationSheetManager::PlayAnimationFPS(self->openEggImage.get(), self->openEggSheets->listSprites,
                                                      SheetFps, self.get(), {}, {}, false, -1, LoopType::Restart);
        })
        .Append(engine::FadeTo(*openEggImage, 1, 0.25))
        .AppendInterval(0.25)
        .Append(engine::FadeTo(*openEggImage, 0, 0.25));
  }
  if (eggAnimation) eggAnimation->Play();
}

// The first tap swaps the shell and leaves the mask alone. Later taps use the mask at tap - 1, so
// tap 2 takes index 1 and tap 3 index 2; index 0 belongs to the whole egg. At EggController's
// default threshold of 4 the count stops at 3, so three masks are enough; beyond the list the last
// mask stays and a warning is logged.
void GameplayPanel::UpdateEggStatus(int eggClickCount) {
  PlayOpenEggAnimation();
  if (eggClickCount == 1) {
    ShowSprite(eggImage, curEggShell.eggWithoutRibbonSprites);
  } else if (eggClickCount >= 2) {
    size_t index = static_cast<size_t>(eggClickCount - 1);
    if (index < eggMaskSprites.size()) ShowSprite(eggMask, eggMaskSprites[index]);
    else context().log().Warning("GameplayPanel: no crack mask for tap " + std::to_string(eggClickCount));
  }
}

void GameplayPanel::SpawnRandomItem() {
  PlayOpenEggAnimation();
  // Drawn ahead of the early return and outside the callbacks, so an opening takes its one draw at
  // a fixed point of the seeded order.
  const int cheer = Draw(2);
  if (!itemGO || !itemImage) return;
  engine::Ref<GameplayPanel> self(this);
  // Without an egg object the item's own position is the landing point, so it jumps on the spot.
  engine::Vec3 eggPosition = eggGO ? eggGO->transform().position() : itemGO->transform().position();
  engine::Sequence reveal = context().tweens().CreateSequence();
  reveal
      .AppendCallback([self] {
        if (!self) return;
        self->SetItemTakesHits(false);
        if (auto* button = self->itemButton()) button->interactable = false;
      })
      .AppendInterval(0.5)
      .AppendCallback([self, cheer] {
        if (!self) return;
        const char* cheerName = cheer == 1 ? "Wow" : "Hooray";
        Play("SpawnItem");
        Play(cheerName);
        if (self->eggGO) self->eggGO->SetActive(false);
        for (auto& effect : self->itemParticle)
          if (effect) effect->Play();
        self->StartJumpMascot();
        GameManager* game = GameManager::Instance.get();
        // The search compares shared pointers, not names: an item counts as collected when the
        // same object is in the list. A repeat is neither listed nor saved again.
        if (game && self->itemInEgg &&
            std::find(game->collectedItems.begin(), game->collectedItems.end(), self->itemInEgg) ==
                game->collectedItems.end()) {
          game->collectedItems.push_back(self->itemInEgg);
          DataManager::SetCollectedItem(self->itemInEgg->name());
        }
        if (auto* voice = ItemNameVoice::Instance.get()) voice->SayAfterCheer(self->itemInEgg, cheerName);
      })
      .Append(engine::FadeTo(*itemImage, 0, 0.2).OnComplete([self] {
        // This fade is a tween of its own, outside the sequence: it starts at about 0.7 s and ends
        // at 1.2 s, while the sequence scales and moves the item until 1.7 s.
        if (self && self->itemImage) engine::FadeTo(*self->itemImage, 1, 0.5);
      }))
      .Join(engine::ColorTo(*itemImage, engine::Color::White(), 0.2))
      .Append(engine::ScaleTo(*itemGO, 1.0f, 1).SetEase(Ease::OutBack))
      .Join(engine::JumpTo(*itemGO, eggPosition, 3, 1, 1).SetEase(Ease::OutBack))
      .OnComplete([self] {
        if (!self) return;
        self->SetItemTakesHits(true);
        if (auto* button = self->itemButton()) button->interactable = true;
      });
}

void GameplayPanel::FadeInEgg() {
  if (!eggImage) return;
  engine::Ref<GameplayPanel> self(this);
  // The activation waits for the zero-length fade to complete, so an egg that is still hidden at
  // that moment appears with alpha 0 and not at full strength.
  engine::FadeTo(*eggImage, 0, 0).OnComplete([self] {
    if (!self || !self->eggImage) return;
    if (self->eggGO) self->eggGO->SetActive(true);
    engine::FadeTo(*self->eggImage, 1, 0.25).SetEase(Ease::InQuad);
  });
}

void GameplayPanel::ChangeNewEgg() {
  GameManager* game = GameManager::Instance.get();
  // Shell and item are chosen at once but put on screen through layEgg and showItem, because on
  // later calls the old item still has to fly to the album.
  if (!eggShellSprites.empty()) curEggShell = eggShellSprites[static_cast<size_t>(Draw(eggShellSprites.size()))];
  else context().log().Error("GameplayPanel: the theme has no egg shell");
  if (eggAnimation) eggAnimation->Play();
  if (openEggImage) openEggImage->SetAlpha(0);
  if (game && !game->currentThemeItems.empty()) {
    itemInEgg = game->currentThemeItems[static_cast<size_t>(Draw(game->currentThemeItems.size()))];
  } else {
    context().log().Error("GameplayPanel: the theme has no item; the egg holds nothing");
    itemInEgg.reset();
  }
  if (eggGO) itemHome_ = eggGO->transform().position();

  // These two lambdas capture the bare this pointer, so a callback may call them only after its
  // own test of self.
  auto showItem = [this] {
    if (itemNameText) itemNameText->text = itemInEgg ? itemInEgg->name() : std::string();
    if (itemImage) {
      itemImage->sprite = itemInEgg ? itemInEgg->itemSprite : nullptr;
      itemImage->color = SilhouetteColor;
    }
  };
  auto layEgg = [this] {
    if (!eggMaskSprites.empty()) ShowSprite(eggMask, eggMaskSprites[0]);
    ShowSprite(eggImage, curEggShell.eggWithRibbonSprites);
  };

  if (isFirstInit) {
    if (itemGO) engine::ScaleTo(*itemGO, 0.5f, 0.1);
    showItem();
    FadeInEgg();
    layEgg();
    isFirstInit = false;
    StartIdleMascot();
    return;
  }

  if (collectionButton) collectionButton->interactable = false;
  Play("ItemToCollection");
  if (!itemGO) return;
  engine::Ref<GameplayPanel> self(this);
  engine::Vec3 album = collectionButton ? collectionButton->object().transform().position() : itemHome_;
  engine::Sequence next = context().tweens().CreateSequence();
  // Joined tweens run side by side, so this step lasts as long as its longest, 1.5 s, although the
  // name has faded after 0.5 s.
  next.Append(engine::MoveTo(*itemGO, album, 1.5).SetEase(Ease::InBack))
      .Join(engine::ScaleTo(*itemGO, 0.2f, 1.5).SetEase(Ease::InBack));
  if (itemImage) next.Join(engine::FadeTo(*itemImage, 0.2f, 1.5).SetEase(Ease::InQuint));
  if (itemNameText) next.Join(engine::FadeTo(*itemNameText, 0, 0.5).SetEase(Ease::InCirc));
  next.AppendCallback([self] {
        if (self) self->SetItemTakesHits(false);
      })
      .AppendCallback([self, layEgg] {
        if (!self) return;
        if (self->collectionBtnAnim) self->collectionBtnAnim->Play();
        // An item has been revealed by now, so this is the sprite Awake picks for a collection
        // that is not empty.
        if (self->collectionButtonSprite.size() > 1) ShowSprite(self->collectionButtonImage, self->collectionButtonSprite[1]);
        for (auto& effect : self->itemParticle)
          if (effect) effect->Stop(true, true);
        // Needed besides FadeInEgg, which returns before it activates anything when there is no
        // eggImage.
        if (self->eggGO) self->eggGO->SetActive(true);
        layEgg();
        self->FadeInEgg();
        if (self->eggAnimation) self->eggAnimation->Play();
        self->StartIdleMascot();
      })
      .AppendInterval(0.5)
      .AppendCallback([self, showItem] {
        // Runs 0.5 s after the egg's return, past its 0.25 s fade-in, so the new silhouette is not
        // placed while the egg is still half transparent.
        if (!self || !self->itemGO) return;
        self->itemGO->transform().SetPosition(self->itemHome_);
        self->itemGO->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        showItem();
        if (self->itemImage) self->itemImage->SetAlpha(1);
        // The flight left the name at alpha 0, and showItem sets only its string, so without this
        // line the next name would stay invisible.
        if (self->itemNameText) self->itemNameText->SetAlpha(1);
      })
      .AppendCallback([self] {
        if (self) self->SetItemTakesHits(true);
      })
      .OnComplete([self] {
        if (self && self->collectionButton) self->collectionButton->interactable = true;
      });
}

// --- Kiblo ------------------------------------------------------------------------------

void GameplayPanel::StartIdleMascot() {
  // StartIdleMascot and StartJumpMascot share this handle; stopping it first leaves one run at a
  // time writing to kibloImage. The frame callback passes on the sheet's index, 0 here and 1 for
  // the jump, together with the frame.
  AnimationSheetManager::StopAnimation(this, kibloImageCorou);
  if (!kibloImage || kibloSheets.empty() || !kibloSheets[0]) return;
  kibloImageCorou = AnimationSheetManager::PlayAnimationFPS(
      kibloImage.get(), kibloSheets[0]->listSprites, SheetFps, this,
      [](int frame) { GameEvents::OnKibloAnim.Raise(0, frame); }, {}, false, -1, LoopType::Restart);
}

void GameplayPanel::StartJumpMascot() {
  AnimationSheetManager::StopAnimation(this, kibloImageCorou);
  // With no jump sheet the idle run has to be started again, since the line above has just stopped
  // it.
  if (!kibloImage || kibloSheets.size() < 2 || !kibloSheets[1]) return StartIdleMascot();
  engine::Ref<GameplayPanel> self(this);
  // Two passes, then back to idle: a sheet of 12 sprites shows 24 frames, which takes 1.5 s at 16
  // fps.
  kibloImageCorou = AnimationSheetManager::PlayAnimationFPS(
      kibloImage.get(), kibloSheets[1]->listSprites, SheetFps, this,
      [](int frame) { GameEvents::OnKibloAnim.Raise(1, frame); },
      [self] {
        if (self) self->StartIdleMascot();
      },
      false, 2, LoopType::Restart);
}

// --- buttons ----------------------------------------------------------------------------

void GameplayPanel::BackToSelectTheme() {
  // Has to stay ahead of the scene change: a tween started on this runner for the fade would be
  // killed too if KillAll came after it. Without a fader the menu is loaded directly.
  context().tweens().KillAll(false);
  if (auto* game = GameManager::Instance.get()) game->isFirstInitMainMenu = false;
  if (auto* fader = SceneFader::Instance.get()) fader->FadeTo("MainMenu");
  else context().scenes().LoadScene("MainMenu");
}

void GameplayPanel::PlayButtonSound() { Play("Button"); }

void GameplayPanel::ShowFaceCapturePanel() { GameEvents::OnShowFaceCapturePanel.Raise(); }
