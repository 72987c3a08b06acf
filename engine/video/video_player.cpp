/*
 * Drives a video stream from the scene's frames. Play and Prepare open the stream or set flags;
 * Update polls it, reports failure or readiness, then advances the position and presents pictures.
 * Release is the common way back to the idle state, used by Stop, by a change of source, and on
 * disabling or destruction. While prepared_ is true stream_ is not null, which the size getters,
 * Play and ChooseTexture rely on.
 */
#include "engine/video/video_player.hpp"

#include "engine/image/texture.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/ref.hpp"
#include "engine/time/time.hpp"
#include "engine/video/video_backend.hpp"

namespace engine {

void VideoPlayer::SetSource(VideoSource source) {
  if (source == source_) return;
  Release();
  source_ = source;
}

void VideoPlayer::SetClip(VideoClipRef clip) {
  if (source_ == VideoSource::VideoClip && clip == clip_) return;
  Release();
  clip_ = std::move(clip);
  source_ = VideoSource::VideoClip;
}

void VideoPlayer::SetUrl(std::string url) {
  if (source_ == VideoSource::Url && url == url_) return;
  Release();
  url_ = std::move(url);
  source_ = VideoSource::Url;
}

void VideoPlayer::SetRenderMode(VideoRenderMode mode) {
  render_mode_ = mode;
  if (prepared_) ChooseTexture();
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<Texture> texture) {
  target_texture_ = std::move(texture);
  if (prepared_) ChooseTexture();
}

std::string VideoPlayer::SourceText() const {
  return source_ == VideoSource::VideoClip ? clip_.file.string() : url_;
}

int VideoPlayer::width() const { return prepared_ ? stream_->width() : 0; }
int VideoPlayer::height() const { return prepared_ ? stream_->height() : 0; }
double VideoPlayer::length() const { return prepared_ ? stream_->length() : 0; }
double VideoPlayer::frameRate() const { return prepared_ ? stream_->frameRate() : 0; }

void VideoPlayer::Prepare() {
  // A failed stream does not count as open, so calling this again retries it.
  if (stream_ && !failed_) return;
  std::string source = SourceText();
  if (source.empty()) {
    context().log().Warning("VideoPlayer: no video to prepare (" + DebugName() + ")");
    return;
  }
  failed_ = prepared_ = has_frame_ = false;
  position_ = 0;
  stream_ = context().video().Open(source);
}

void VideoPlayer::Play() {
  paused_ = false;
  if (!prepared_) {
    // The wish is kept until OnPrepared; Pause or Release cancels it.
    play_wanted_ = true;
    Prepare();
    return;
  }
  if (playing_) return;
  if (at_end_) {
    stream_->Rewind();
    position_ = 0;
    at_end_ = false;
  }
  playing_ = true;
  // Resuming after Pause presents the held position once more before time moves on.
  advance_ = false;
}

void VideoPlayer::Pause() {
  play_wanted_ = false;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() { Release(); }

// Leaves texture_ in place, so a next video of the same size can reuse it.
void VideoPlayer::Release() {
  stream_.reset();
  prepared_ = failed_ = false;
  play_wanted_ = playing_ = paused_ = at_end_ = false;
  has_frame_ = false;
  position_ = 0;
}

void VideoPlayer::ChooseTexture() {
  int w = stream_->width(), h = stream_->height();
  if (render_mode_ == VideoRenderMode::RenderTexture && target_texture_) {
    texture_ = target_texture_;
  } else if (!texture_ || texture_ == target_texture_ || texture_->width() != w || texture_->height() != h) {
    texture_ = std::make_shared<Texture>(w > 0 ? w : 1, h > 0 ? h : 1);
  }
}

void VideoPlayer::OnPrepared() {
  prepared_ = true;
  ChooseTexture();
  if (play_wanted_) {
    play_wanted_ = false;
    playing_ = true;
    advance_ = false;
  }
}

void VideoPlayer::OnEnable() {
  // An empty source is skipped here so that Prepare does not log a warning.
  if (play_on_awake_ && !SourceText().empty()) Play();
}

void VideoPlayer::Update() {
  if (!stream_ || failed_) return;
  if (!prepared_) {
    switch (stream_->state()) {
      case VideoStreamState::Preparing:
        return;
      case VideoStreamState::Failed: {
        failed_ = true;
        play_wanted_ = false;
        // Copied out, as a handler of errorReceived may release the stream that reported it.
        std::string error = stream_->error();
        context().log().Error("VideoPlayer: " + error + " (" + DebugName() + ")");
        errorReceived.Raise(*this, error);
        return;
      }
      case VideoStreamState::Prepared: {
        OnPrepared();
        Ref<VideoPlayer> self(this);
        prepareCompleted.Raise(*this);
        // A handler may have stopped, changed or destroyed the player.
        if (!self || !prepared_) return;
        // Goes on to playback in the same frame, so a waiting Play presents its first picture now.
        break;
      }
    }
  }
  if (!playing_) return;
  // With frames of 0.04 seconds the positions are 0, 0.04, 0.08, since the first update after a
  // start does not advance.
  if (advance_) position_ += context().time().unscaledDeltaTime();
  advance_ = true;
  if (stream_->Present(position_, *texture_)) has_frame_ = true;
  if (!stream_->Finished(position_)) return;
  if (looping_) {
    stream_->Rewind();
    position_ = 0;
    advance_ = false;
  } else {
    playing_ = false;
    at_end_ = true;
  }
  // Raised last, so nothing in this method touches the player after a handler has stopped or
  // changed it.
  loopPointReached.Raise(*this);
}

// A hidden player lets go of its decoder; showing it again with playOnAwake starts over.
void VideoPlayer::OnDisable() { Release(); }

void VideoPlayer::OnDestroy() { Release(); }

}  // namespace engine
