/*
 * Keeps a blocking dialog on screen for as long as the network is reported missing. Start applies
 * the device settings, hides the dialog and starts a polling routine; the try-again button
 * restarts that routine through the same method.
 */
#include "flow/internet_checker_canvas.hpp"

#include "common/internet_manager.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/host/host.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"

namespace {
void Show(engine::Ref<engine::SceneObject>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}
}  // namespace

void InternetCheckerCanvas::Awake() {
  object().MarkPersistent();
  ClaimInstance();
}

void InternetCheckerCanvas::Start() {
  context().time().SetTargetFrameRate(120);
  context().host().SetMultiTouch(false);
  context().host().SetScreenSleep(false);
  Show(blockImage, false);
  Show(dialogTrans, false);
  if (auto* button = tryAgainButton.get()) {
    button->onClick.Add(this, &InternetCheckerCanvas::Start_CheckConnection);
    // Remembers the button that really got the handler, so OnDestroy detaches from that one even
    // if tryAgainButton has changed.
    attached_ = button;
  }
  Start_CheckConnection();
}

void InternetCheckerCanvas::OnDestroy() {
  if (auto* button = attached_.get()) button->onClick.Remove(this, &InternetCheckerCanvas::Start_CheckConnection);
  // A duplicate being destroyed must not clear the Instance that belongs to the surviving canvas.
  if (Instance.get() == this) Instance.reset();
}

void InternetCheckerCanvas::Start_CheckConnection() {
  // Without this stop, each press would add another endless loop beside the running one.
  if (checkInternetCorou) StopRoutine(checkInternetCorou);
  checkInternetCorou = StartRoutine(CheckConnection());
}

engine::Routine InternetCheckerCanvas::CheckConnection() {
  for (;;) {
    if (Orvik::Common::InternetManager::IsInternetAvailable()) {
      Show(dialogTrans, false);
      Show(blockImage, false);
    } else {
      Show(blockImage, true);
      Show(dialogTrans, true);
    }
    co_await engine::Seconds(CheckInterval);
  }
}
