/*
 * Passes a pause or a return on to the app and its audio, logging once for each real change of
 * state.
 */
#include "app/background_pause.hpp"

#include "engine/app/app.hpp"
#include "engine/audio/audio_system.hpp"

namespace kiblo {

void BackgroundPause::Set(engine::App& app, bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  app.log().Info(paused ? "In the background: paused" : "Back from the background: playing");
  app.Pause(paused);
  app.audio().SetPaused(paused);
}

}  // namespace kiblo
