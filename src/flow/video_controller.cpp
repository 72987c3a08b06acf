/*
 * Ends the intro in two parallel parts started by the end of the clip. A tween sequence keeps the
 * schedule: start the fade, wait a second, then play the music and hide the object. The FadeOut
 * routine lowers the camera alpha frame by frame meanwhile.
 */
#include "flow/video_controller.hpp"

#include "core/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/video/video_player.hpp"

namespace {
constexpr double kFadeSeconds = 1.0;
}

void VideoController::Awake() {
  if (auto* player = videoPlayer.get()) {
    player->loopPointReached.Add(this, &VideoController::HideIntroVideo);
    subscribed_ = player;
  } else {
    context().log().Warning("VideoController: no video player (" + DebugName() + "); the intro video is skipped");
  }
}

void VideoController::Start() {
  // Without a GameManager the object stays active, as on a first visit.
  if (GameManager::Instance && !GameManager::Instance->isFirstInitMainMenu) object().SetActive(false);
}

void VideoController::OnDestroy() {
  if (auto* player = subscribed_.get()) player->loopPointReached.Remove(this, &VideoController::HideIntroVideo);
}

void VideoController::HideIntroVideo(engine::VideoPlayer&) {
  engine::Ref<VideoController> self = this;
  auto sequence = context().tweens().CreateSequence();
  sequence.SetTarget(this);
  sequence.AppendCallback([self] {
    // Only the fade depends on the object being active; if it is skipped, the later steps of the
    // sequence still run.
    if (self && self->isActiveAndEnabled()) self->StartRoutine(self->FadeOut());
  });
  sequence.AppendInterval(kFadeSeconds);
  sequence.AppendCallback([self] {
    if (!self) return;
    self->PlayThemeMusic();
    self->object().SetActive(false);
  });
}

void VideoController::PlayThemeMusic() {
  if (auto* audio = AudioManager::Instance.get()) audio->Play("BGM");
}

engine::Routine VideoController::FadeOut() {
  double timeLeft = kFadeSeconds;
  while (timeLeft > 0) {
    timeLeft -= context().time().deltaTime();
    // The time is lowered before it is used, so the curve is read just under 1 first and may be
    // read below 0 last: 0.01 left minus a 0.016 frame gives -0.006.
    if (auto* player = videoPlayer.get()) player->SetTargetCameraAlpha(introFaderCurve.Evaluate(static_cast<float>(timeLeft)));
    co_await engine::NextFrame();
  }
}
