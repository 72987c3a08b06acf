#pragma once
#include <memory>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"
#include "engine/video/video_clip_ref.hpp"
#include "engine/video/video_stream.hpp"

namespace engine {

class Texture;

enum class VideoSource { VideoClip, Url };
// Where pictures go: drawn over the whole screen with targetCameraAlpha, or into a texture
// (targetTexture, which a raw image shows).
enum class VideoRenderMode { CameraNearPlane, RenderTexture };

// Plays a video from a content clip or a file path/address through the app's video backend.
// Prepare opens and decodes ahead; Play prepares first when needed and starts once prepared.
// Playback runs on real (unscaled) time, so a video keeps playing while the time scale is 0
// (an ad screen over a frozen game). Pictures are presented in Update. A player that stops
// running (disabled, deactivated) is stopped.
class VideoPlayer : public Component {
 public:
  VideoSource source() const { return source_; }
  void SetSource(VideoSource source);
  const VideoClipRef& clip() const { return clip_; }
  // Also selects the clip as the source. A new source releases the prepared one.
  void SetClip(VideoClipRef clip);
  const std::string& url() const { return url_; }
  // A local file path or an address; also selects it as the source.
  void SetUrl(std::string url);

  // Plays each time the player starts running (on by default).
  bool playOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }
  bool isLooping() const { return looping_; }
  void SetLooping(bool looping) { looping_ = looping; }

  VideoRenderMode renderMode() const { return render_mode_; }
  void SetRenderMode(VideoRenderMode mode);
  const std::shared_ptr<Texture>& targetTexture() const { return target_texture_; }
  // Pictures are scaled to this texture's size. Null: the player makes one of the video's size.
  void SetTargetTexture(std::shared_ptr<Texture> texture);
  float targetCameraAlpha() const { return camera_alpha_; }
  void SetTargetCameraAlpha(float alpha) { camera_alpha_ = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha; }

  // Opens the source if it is not open yet (again after a failure). A source that cannot be
  // opened or decoded is logged, raises errorReceived and never prepares.
  void Prepare();
  bool isPrepared() const { return prepared_; }
  // Starts (or continues after Pause, or starts again after the end).
  void Play();
  void Pause();
  // Ends playback and releases the source: not prepared any more, time back to 0.
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }

  // Known once prepared (0 before).
  int width() const;
  int height() const;
  double length() const;
  double frameRate() const;
  double time() const { return position_; }

  // What the pictures are written to: targetTexture in texture mode when set, otherwise
  // the player's own texture of the video's size. Null until prepared.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // A picture has been written since the source was prepared (the renderer draws then).
  bool hasFrame() const { return has_frame_; }

  // Raised once each time playback reaches the end of the clip (the loop point).
  Event<VideoPlayer&> loopPointReached;
  Event<VideoPlayer&> prepareCompleted;
  // With the error text (which names the source).
  Event<VideoPlayer&, const std::string&> errorReceived;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::string SourceText() const;
  void Release();
  void OnPrepared();
  void ChooseTexture();

  VideoSource source_ = VideoSource::VideoClip;
  VideoClipRef clip_;
  std::string url_;
  bool play_on_awake_ = true, looping_ = false;
  VideoRenderMode render_mode_ = VideoRenderMode::CameraNearPlane;
  std::shared_ptr<Texture> target_texture_;
  float camera_alpha_ = 1;

  std::unique_ptr<VideoStream> stream_;
  std::shared_ptr<Texture> texture_;
  bool prepared_ = false, failed_ = false;
  bool play_wanted_ = false, playing_ = false, paused_ = false, at_end_ = false;
  bool advance_ = false;  // false on the frame playback starts: it shows its first picture
  bool has_frame_ = false;
  double position_ = 0;
};

}  // namespace engine
