/*
 * Starts the SDL system on the first voice request and remembers the pause state for it until
 * then.
 */
#include "app/lazy_audio_system.hpp"

#include "app/alsa_messages.hpp"
#include "engine/backend/audio/sdl_audio_system.hpp"

namespace kiblo {

std::unique_ptr<engine::AudioVoice> LazyAudioSystem::CreateVoice() {
  if (!system_) {
    AlsaMessages::Silence();
    system_ = std::make_unique<engine::SdlAudioSystem>(log_);
    // A pause set before the system existed is applied now.
    if (paused_) system_->SetPaused(true);
  }
  return system_->CreateVoice();
}

void LazyAudioSystem::SetPaused(bool paused) {
  paused_ = paused;
  if (system_) system_->SetPaused(paused);
}

}  // namespace kiblo
