#include "flow/intro_manager.hpp"

#include "common/master.hpp"
#include "core/game_manager.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/tween/ui_tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_event_hook.hpp"
#include "engine/video/video_player.hpp"

namespace {
constexpr double kFadeSeconds = 0.25;
constexpr double kPauseSeconds = 0.25;
}  // namespace

void IntroManager::Start() {
  bool first = !GameManager::Instance || GameManager::Instance->isFirstInitMainMenu;
  // Without pictures nothing would ever close the dialog, and it covers the menu.
  if (auto* dialog = introDialog.get()) dialog->SetActive(first && !introImage.empty());
  // The top picture shows as the intro video fades: it is unpacked while the video plays, so
  // that frame does not wait for its file. The next one, shown by the first tap, follows once
  // the video (and its decoder's memory) is gone.
  if (first) {
    PreparePicture(0);
    if (auto* video = introVideo.get()) {
      video->loopPointReached.Add(this, &IntroManager::VideoEnded);
      subscribed_ = video;
    } else {
      PreparePicture(1);
    }
  }
  for (auto& image : introImage) {
    if (!image) continue;
    auto* hook = image->object().GetComponent<engine::PointerEventHook>();
    if (!hook) hook = &image->object().AddComponent<engine::PointerEventHook>();
    Orvik::Common::Master::AddPointerEventListener(*hook, engine::PointerEventKind::Click,
                                                   [self = engine::Ref<IntroManager>(this)](const engine::PointerEventData& d) {
                                                     if (self) self->HideIntroImage(d);
                                                   });
  }
}

void IntroManager::HideIntroImage(const engine::PointerEventData&) {
  const int count = static_cast<int>(introImage.size());
  if (fading_ || currentIntroImage >= count) return;
  engine::Image* picture = introImage[static_cast<size_t>(currentIntroImage)].get();
  if (!picture) {  // a picture the scene lost: step over it
    if (++currentIntroImage >= count) CloseDialog();
    return;
  }
  fading_ = true;
  PreparePicture(currentIntroImage + 1);  // this fade reveals it: prepared already, unless tapped during the video
  engine::Ref<IntroManager> self = this;
  engine::Ref<engine::Image> top = picture;
  auto sequence = context().tweens().CreateSequence();
  sequence.SetTarget(this);
  sequence.Append(engine::FadeTo(*picture, 0, kFadeSeconds));
  sequence.AppendCallback([self, top] {
    if (top) top->object().SetActive(false);
    if (!self) return;
    ++self->currentIntroImage;
    self->fading_ = false;
    // The one the next tap reveals, now that the new top one is drawn and holds only its copy.
    self->PreparePicture(self->currentIntroImage + 1);
  });
  sequence.AppendInterval(kPauseSeconds);
  sequence.AppendCallback([self] {
    if (self && self->currentIntroImage >= static_cast<int>(self->introImage.size())) self->CloseDialog();
  });
}

void IntroManager::OnDestroy() {
  if (auto* video = subscribed_.get()) video->loopPointReached.Remove(this, &IntroManager::VideoEnded);
}

void IntroManager::VideoEnded(engine::VideoPlayer&) { PreparePicture(currentIntroImage + 1); }

void IntroManager::PreparePicture(int index) {
  if (index < 0 || index >= static_cast<int>(introImage.size())) return;
  if (engine::Image* picture = introImage[static_cast<size_t>(index)].get())
    context().resources().Preload(picture->sprite);
}

void IntroManager::CloseDialog() {
  engine::SceneObject* dialog = introDialog.get();
  if (!dialog) return;
  engine::Ref<engine::SceneObject> hide = dialog;
  if (auto* image = dialog->GetComponent<engine::Image>()) {
    engine::FadeTo(*image, 0, kFadeSeconds).OnComplete([hide] {
      if (hide) hide->SetActive(false);
    });
  } else {
    dialog->SetActive(false);
  }
}
