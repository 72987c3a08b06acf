/*
 * Announces an ad and runs the caller's action when a countdown ends. Instance clones the dialog
 * and sets it up, and OpenDialog stores the action and starts the timer. The end of the countdown,
 * which the run button brings forward, leads through OnCountdownDone to the action, while the
 * close button drops it. The timer exists only after Setup, so OpenDialog calls that too, for a
 * dialog that did not come through Instance.
 */
#include "ads/reward_interstitial_popup.hpp"

#include <utility>

#include "ads/ads_manager.hpp"
#include "common/app_link.hpp"
#include "common/timer.hpp"
#include "common/tween_manager.hpp"
#include "engine/app/app.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"

namespace Orvik::Ads {

namespace {
constexpr const char* kTitle = "RewardInterstitialPopup";
constexpr float kPopFrom = 0.7f;
constexpr double kPopSeconds = 0.2;

// A part that the template left unwired, or that is already destroyed, is passed over.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}
}  // namespace

RewardInterstitialPopup::RewardInterstitialPopup() = default;
RewardInterstitialPopup::~RewardInterstitialPopup() = default;

RewardInterstitialPopup* RewardInterstitialPopup::Instance() {
  auto& live = SingleInstance<RewardInterstitialPopup>::Instance;
  if (live) return live.get();
  engine::App* app = Common::AppLink::app();
  if (!app) return nullptr;
  engine::SceneObject* clone = app->templates().Instantiate(TemplateName);
  auto* popup = clone ? clone->GetComponent<RewardInterstitialPopup>() : nullptr;
  // A clone without the dialog component is destroyed again below, or it would stay in the scene
  // with nothing to control it.
  if (!popup) {
    AdsManager::LogError(kTitle, std::string("no template \"") + TemplateName + "\" with the dialog");
    if (clone) app->world().Destroy(clone);
    return nullptr;
  }
  // Set before Awake, which waits for the end of a scene build under way.
  live = popup;
  // Called here and not left to Awake, so the caller gets a dialog with its buttons and timer
  // ready even while Awake is still pending.
  popup->Setup();
  return popup;
}

void RewardInterstitialPopup::Awake() { ClaimInstance(); }

void RewardInterstitialPopup::Setup() {
  if (setUp_) return;
  setUp_ = true;
  Show(_blockArea, false);
  Show(_dialog, false);
  if (auto* canvas = object().GetComponent<engine::Canvas>()) canvas->worldCamera = engine::Camera::Main(context());
  if (auto* close = _closeBtn.get()) {
    close->onClick.Clear();
    close->onClick.Add(this, &RewardInterstitialPopup::CloseStep);
  }
  if (auto* run = _runAdsBtn.get()) {
    run->onClick.Clear();
    run->onClick.Add(this, &RewardInterstitialPopup::RunStep);
  }
  timer = std::make_unique<Common::Timer>(this);
  timer->OnDone.Add(this, &RewardInterstitialPopup::OnCountdownDone);
  timer->OnTimeChange.Add([this](int t) {
    if (auto* label = _runAdsText.get()) label->text = "Video starting in " + std::to_string(t) + "...";
  });
}

void RewardInterstitialPopup::OpenDialog(std::function<void()> onShowAds, const std::string& bannerName) {
  Setup();
  _onShowAds = std::move(onShowAds);
  Show(_blockArea, true);
  Show(_dialog, true);
  Show(_bannerTrans, true);
  if (auto* banners = _bannerTrans.get())
    for (size_t i = 0; i < banners->childCount(); ++i) {
      auto* picture = banners->child(i);
      // Every child is set, not just the match, so a picture left on by an earlier opening goes
      // off.
      picture->SetActive(picture->name() == bannerName);
    }
  if (auto* dialog = _dialog.get()) {
    // A pop still running from an earlier opening would write the same scale as the new one.
    context().tweens().KillTarget(dialog, false);
    // Real time, like the countdown: the dialog is meant to come up over a paused game.
    Common::TweenManager::Instance()
        .TweenScale(*dialog, kPopFrom, 1.0f, kPopSeconds, true)
        .SetEase(engine::Ease::OutBack);
  }
  timer->Start(CountdownSeconds, true);
}

bool RewardInterstitialPopup::IsOpen() const {
  auto* dialog = _dialog.get();
  return dialog && dialog->activeInHierarchy();
}

void RewardInterstitialPopup::Hide() {
  Show(_blockArea, false);
  Show(_dialog, false);
  Show(_bannerTrans, false);
}

void RewardInterstitialPopup::CloseStep() {
  Hide();
  // With the action emptied before the timer is touched, OnCountdownDone would find nothing to run
  // even if it were reached.
  _onShowAds = nullptr;
  timer->Stop(false);
}

void RewardInterstitialPopup::RunStep() {
  Hide();
  // The action is left to the timer's OnDone, so pressing the button and letting the time run out
  // share one path.
  timer->Stop(true);
}

void RewardInterstitialPopup::OnCountdownDone() {
  Hide();
  // Taken out first: the action runs once, and may open this dialog again or end the scene.
  auto action = std::exchange(_onShowAds, nullptr);
  // Empty when OpenDialog was given no action; the dialog then just closes.
  if (action) action();
}

}  // namespace Orvik::Ads
