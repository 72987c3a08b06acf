/*
 * Connects the engine's audio interface to the process-wide mixer device. Each voice shares
 * ownership of that device, so it stays open until the last system or voice goes. Systems alive
 * together therefore also share one listener's pause.
 */
#include "engine/backend/audio/sdl_audio_system.hpp"

#include "engine/backend/audio/sdl_audio_voice.hpp"
#include "engine/backend/audio/sdl_mixer_device.hpp"

namespace engine {

SdlAudioSystem::SdlAudioSystem(Log& log) : device_(SdlMixerDevice::Open(log)) {}
SdlAudioSystem::~SdlAudioSystem() = default;

bool SdlAudioSystem::ok() const { return device_->ok(); }
const std::string& SdlAudioSystem::driver() const { return device_->driver(); }

std::unique_ptr<AudioVoice> SdlAudioSystem::CreateVoice() { return std::make_unique<SdlAudioVoice>(device_); }

void SdlAudioSystem::SetPaused(bool paused) { device_->SetPaused(paused); }
bool SdlAudioSystem::paused() const { return device_->paused(); }

}  // namespace engine
