/*
 * Sums channels and one stream into 16-bit output. Mix clears `sums_` for each block, MixChannel
 * and MixStream add to it through Add, and clamping waits until everything is in. The other calls
 * only change the state that the next Mix reads, so they must not run at the same time as it.
 */
#include "engine/backend/audio/sound_mixer.hpp"

#include <algorithm>

#include "engine/log/log.hpp"

namespace engine {

// Mix works on at most kBlock frames at a time, so neither buffer has to grow while sound plays.
SoundMixer::SoundMixer(Log& log, SampleFormat output)
    : log_(log),
      output_(output),
      sums_(static_cast<size_t>(kBlock * output.channels)),
      stream_block_(static_cast<size_t>(kBlock * output.channels)) {}

SoundMixer::~SoundMixer() = default;

void SoundMixer::SetChannelCount(int count) {
  // Growing can move the channels in memory, so a pointer from At must not be kept across this
  // call. A smaller count changes nothing.
  if (count > channelCount()) channels_.resize(static_cast<size_t>(count));
}

SoundMixer::Channel* SoundMixer::At(int channel) {
  return channel >= 0 && channel < channelCount() ? &channels_[static_cast<size_t>(channel)] : nullptr;
}

const SoundMixer::Channel* SoundMixer::At(int channel) const {
  return channel >= 0 && channel < channelCount() ? &channels_[static_cast<size_t>(channel)] : nullptr;
}

void SoundMixer::Play(int channel, std::shared_ptr<const SoundClip> clip, bool loop) {
  Channel* c = At(channel);
  if (!c) return;
  // Halting first counts the replaced clip as finished. An empty clip is then counted too, so
  // replacing a playing clip with an empty one adds 2; a null clip only halts.
  Halt(channel);
  c->own_paused = false;
  if (!clip || clip->frames() == 0) {  // nothing to sound: over at once
    if (clip) ++c->finished;
    return;
  }
  c->clip = std::move(clip);
  c->position = 0;
  c->loop = loop;
}

void SoundMixer::Halt(int channel) {
  Channel* c = At(channel);
  // A silent channel returns here, so a clip that has already ended is not counted a second time.
  if (!c || !c->clip) return;
  c->clip.reset();
  ++c->finished;
}

void SoundMixer::SetOwnPause(int channel, bool paused) {
  if (Channel* c = At(channel)) c->own_paused = paused;
}

void SoundMixer::SetVolume(int channel, int volume) {
  if (Channel* c = At(channel)) c->volume = std::clamp(volume, 0, kMaxVolume);
}

void SoundMixer::SetGroup(int channel, int group) {
  if (Channel* c = At(channel)) c->group = group;
}

bool SoundMixer::sounding(int channel) const {
  const Channel* c = At(channel);
  return c && c->clip;
}

bool SoundMixer::paused(int channel) const {
  const Channel* c = At(channel);
  return c && (c->own_paused || paused_);
}

int SoundMixer::volume(int channel) const {
  const Channel* c = At(channel);
  return c ? c->volume : 0;
}

int SoundMixer::groupCount(int group) const {
  return static_cast<int>(
      std::count_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.group == group; }));
}

unsigned SoundMixer::finishedCount(int channel) const {
  const Channel* c = At(channel);
  return c ? c->finished : 0;
}

std::unique_ptr<SoundStream> SoundMixer::SetStream(std::unique_ptr<SoundStream> stream) {
  // Loudness belongs to the mixer, not the stream: `stream_volume_` carries over to the new one.
  stream_sounding_ = stream_own_paused_ = false;
  std::swap(stream_, stream);
  return stream;
}

void SoundMixer::PlayStream(bool loop) {
  if (!stream_) return;
  // The flags are set before rewinding, because StopStream clears `stream_sounding_` when that
  // fails and must have the last word.
  stream_sounding_ = true;
  stream_loop_ = loop;
  stream_own_paused_ = false;
  if (!stream_->Rewind()) StopStream("cannot be started");
}

void SoundMixer::HaltStream() { stream_sounding_ = stream_own_paused_ = false; }

void SoundMixer::SetStreamOwnPause(bool paused) { stream_own_paused_ = paused; }

void SoundMixer::SetStreamVolume(int volume) { stream_volume_ = std::clamp(volume, 0, kMaxVolume); }

// Needs a stream in place, as its file and error go into the line. The stream itself stays, so
// PlayStream can try it again.
void SoundMixer::StopStream(const char* what) {
  log_.Error("Audio: '" + stream_->file().string() + "' " + what + " (" + stream_->error() + "); its sound stops");
  stream_sounding_ = false;
}

void SoundMixer::Mix(int16_t* out, int frames) {
  const int channels = output_.channels;
  while (frames > 0) {
    // A request for 2500 frames is mixed as 1024, 1024 and 452.
    const int n = std::min(frames, kBlock);
    // Cleared even while paused, which is what makes the paused output silence.
    std::fill_n(sums_.begin(), n * channels, 0);
    if (!paused_) {
      for (Channel& c : channels_) MixChannel(c, n);
      MixStream(n);
    }
    // Clamping the finished sum keeps loud mixes from wrapping round: 30000 + 10000 gives 32767,
    // not a negative sample.
    for (int i = 0; i < n * channels; ++i)
      out[i] = static_cast<int16_t>(std::clamp(sums_[static_cast<size_t>(i)], -32768, 32767));
    out += n * channels;
    frames -= n;
  }
}

void SoundMixer::MixChannel(Channel& c, int frames) {
  if (!c.clip || c.own_paused) return;
  const SoundClip& clip = *c.clip;
  int done = 0;
  while (done < frames) {
    // `position` stays below the clip's length between passes, as Play turns away empty clips and
    // the end resets it, so `n` is at least 1 and the loop moves on. A looping clip of 300 frames
    // fills 1024 as 300, 300, 300 and 124.
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(frames - done), clip.frames() - c.position));
    const int channels = clip.format().channels;
    Add(clip.samples() + c.position * static_cast<size_t>(channels), channels, n, c.volume, done);
    c.position += static_cast<size_t>(n);
    done += n;
    if (c.position < clip.frames()) continue;
    c.position = 0;
    if (!c.loop) {
      // This may free the clip, so the `clip` reference must not be used after it.
      c.clip.reset();
      ++c.finished;
      return;
    }
  }
}

void SoundMixer::MixStream(int frames) {
  if (!streamSounding() || stream_own_paused_) return;
  const int channels = stream_->format().channels;
  bool rewound = false;  // an end straight after a rewind: nothing left to loop
  int done = 0;
  while (done < frames) {
    const int n = stream_->Read(stream_block_.data(), frames - done);
    if (n < 0) return StopStream("broke off while playing");
    if (n == 0) {
      // Without the `rewound` test, a looping stream that yields no frames would keep this loop
      // turning for ever.
      if (!stream_loop_ || rewound) {
        stream_sounding_ = false;
        return;
      }
      if (!stream_->Rewind()) return StopStream("cannot be started again");
      rewound = true;
      continue;
    }
    rewound = false;
    Add(stream_block_.data(), channels, n, stream_volume_, done);
    done += n;
  }
}

void SoundMixer::Add(const int16_t* source, int channels, int frames, int volume, int at) {
  if (volume == 0) return;
  const int out = output_.channels;
  int32_t* sums = sums_.data() + static_cast<ptrdiff_t>(at) * out;
  if (channels == out) {
    // Volume 128 leaves a sample as it is and 64 halves it: 1000 * 64 / 128 = 500. The product of
    // a 16-bit sample and 128 fits easily in 32 bits.
    for (int i = 0; i < frames * out; ++i) sums[i] += source[i] * volume / kMaxVolume;
    return;
  }
  for (int f = 0; f < frames; ++f) {
    const int32_t v = source[f] * volume / kMaxVolume;
    for (int k = 0; k < out; ++k) sums[f * out + k] += v;
  }
}

}  // namespace engine
