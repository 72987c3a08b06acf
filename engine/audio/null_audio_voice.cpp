/*
 * Works out a silent voice's state from elapsed time: no event marks the end of a clip, so each
 * query compares the clock's position with the length taken at Load. Load must come before Play.
 */
#include "engine/audio/null_audio_voice.hpp"

#include <cmath>

namespace engine {

bool NullAudioVoice::Load(const AudioClipRef& clip) {
  Stop();
  length_ = shared_->LengthOf(clip);
  loaded_ = true;
  return true;
}

void NullAudioVoice::Play(bool loop) {
  if (!loaded_) return;
  loop_ = loop;
  started_ = true;
  paused_ = false;
  clock_.Start(shared_->Now());
}

void NullAudioVoice::Stop() {
  started_ = false;
  paused_ = false;
  clock_.Reset();
}

void NullAudioVoice::Pause() {
  if (!started_ || paused_ || Finished()) return;
  paused_ = true;
  clock_.Hold(shared_->Now());
}

void NullAudioVoice::Resume() {
  if (!started_ || !paused_) return;
  paused_ = false;
  clock_.Run(shared_->Now());
}

bool NullAudioVoice::Finished() const {
  // A looping clip ends only by Stop, unless its length is 0.
  return length_ <= 0 || (!loop_ && clock_.Position(shared_->Now()) >= length_);
}

bool NullAudioVoice::playing() const { return started_ && !paused_ && !shared_->paused && !Finished(); }

double NullAudioVoice::time() const {
  if (!started_ || Finished()) return 0;
  double pos = clock_.Position(shared_->Now());
  // The clock runs on across loops: position 5 in a 2 s clip gives 1.
  return loop_ && length_ > 0 ? std::fmod(pos, length_) : pos;
}

void NullAudioVoice::SetPitch(float pitch) { clock_.SetRate(shared_->Now(), pitch); }

}  // namespace engine
