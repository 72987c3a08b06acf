#pragma once
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/video/mp4_track.hpp"
#include "engine/video/video_stream.hpp"

class ISVCDecoder;

namespace engine {

// One MP4 file's Constrained Baseline H.264 track, decoded by OpenH264 on the main thread
// when a picture falls due, straight from the decoder's own picture into the target
// texture. Such a stream decodes far faster than it plays and needs no pictures held ahead,
// no thread and none of FFmpeg's libraries: the intro costs a few megabytes, not thirty.
// Once the last picture is shown the decoder goes; it is made anew if the clip starts again.
class OpenH264VideoStream final : public VideoStream {
 public:
  // Null (with the reason in `why`) when the file is not such a track or its first picture
  // does not decode; FFmpeg may still read it.
  static std::unique_ptr<OpenH264VideoStream> Open(const std::string& source, std::string* why);
  ~OpenH264VideoStream() override;
  OpenH264VideoStream(const OpenH264VideoStream&) = delete;
  OpenH264VideoStream& operator=(const OpenH264VideoStream&) = delete;

  // Prepared from the start: the first picture is decoded by Open.
  VideoStreamState state() override { return VideoStreamState::Prepared; }
  std::string error() const override { return {}; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  double length() const override { return track_.duration; }
  double frameRate() const override { return track_.frameRate; }
  bool Present(double position, Texture& target) override;
  bool Finished(double position) override;
  void Rewind() override;

  // Whether `track` is one this stream plays: Constrained Baseline H.264 of an allowed size.
  static bool Plays(const Mp4Track& track, std::string* why);

 private:
  struct Picture {
    const uint8_t* planes[3] = {};
    int strides[2] = {};
    int width = 0, height = 0;
  };
  OpenH264VideoStream(std::string source, Mp4Track track);
  bool StartDecoder();
  void StopDecoder();
  // Decodes the next sample; a picture comes out of each for this profile.
  bool DecodeNext(Picture& out);
  static void Convert(const Picture& p, Texture& target);

  const std::string source_;
  Mp4Track track_;
  std::ifstream file_;
  ISVCDecoder* decoder_ = nullptr;
  std::vector<uint8_t> sample_, annexB_;  // the sample read, and as start-code NAL units
  size_t next_ = 0;                       // the sample to decode next
  bool first_ = true;                     // the parameter sets go before the next sample
  Picture last_;                          // the decoder's latest picture (valid until it decodes again)
  bool pending_ = false;                  // last_ is not shown yet
  double shown_until_ = 0;                // end time of the last picture presented
  int width_ = 0, height_ = 0;
};

}  // namespace engine
