/*
 * Plays an MP4's H.264 track by decoding samples only when their time comes. Open reads the track,
 * checks it with Plays and decodes a first picture; Present then catches up with the clock through
 * DecodeNext and has Convert write the newest picture into the texture. next_ marks the position
 * in the sample list, and pending_ says that last_ awaits showing. last_ points into the decoder's
 * memory, so it must be converted before the decoder runs again or is stopped.
 */
#include "engine/backend/video/open_h264_video_stream.hpp"

#include <malloc.h>
#include <wels/codec_api.h>

#include <algorithm>
#include <cstring>

#include "engine/backend/video/yuv_rows.hpp"
#include "engine/image/texture.hpp"

namespace engine {
namespace {

// The same budget as FFmpeg's streams: pictures past 4K are refused.
constexpr int kMaxSide = 8192;
// Both limits apply: a picture 8192 wide may be at most 1012 high.
constexpr long long kMaxPixels = 3840LL * 2160;

}  // namespace

bool OpenH264VideoStream::Plays(const Mp4Track& track, std::string* why) {
  // Constrained Baseline: profile 66 with constraint_set1 (no B-pictures, no slice groups).
  if (track.profile != 66 || !(track.compatibility & 0x40)) {
    if (why) *why = "not Constrained Baseline H.264 (profile " + std::to_string(track.profile) + ")";
    return false;
  }
  if (track.width <= 0 || track.height <= 0 || track.width > kMaxSide || track.height > kMaxSide ||
      static_cast<long long>(track.width) * track.height > kMaxPixels) {
    if (why) *why = "pictures of " + std::to_string(track.width) + " x " + std::to_string(track.height) + " pixels";
    return false;
  }
  return true;
}

// The constructor cannot report failure, so decoder and file are checked here after it.
std::unique_ptr<OpenH264VideoStream> OpenH264VideoStream::Open(const std::string& source, std::string* why) {
  auto track = Mp4Track::Read(source, why);
  if (!track || !Plays(*track, why)) return nullptr;
  std::unique_ptr<OpenH264VideoStream> s(new OpenH264VideoStream(source, std::move(*track)));
  if (!s->decoder_ || !s->file_) {
    if (why) *why = s->decoder_ ? "cannot open the file" : "cannot start the decoder";
    return nullptr;
  }
  // The first picture, decoded now: a file that does not decode is left to FFmpeg.
  Picture p;
  // Up to eight samples are tried. width_ is still 0, so DecodeNext takes a picture of any size;
  // the size set below then binds all later ones.
  while (s->next_ < s->track_.samples.size() && s->next_ < 8 && !s->DecodeNext(p)) {
  }
  if (!s->pending_) {
    if (why) *why = "no picture could be decoded";
    return nullptr;
  }
  s->width_ = s->last_.width;
  s->height_ = s->last_.height;
  return s;
}

// file_ is opened from source_, the member, as the parameter has been moved from; this relies on
// source_ being declared before file_.
OpenH264VideoStream::OpenH264VideoStream(std::string source, Mp4Track track)
    : source_(std::move(source)), track_(std::move(track)), file_(source_, std::ios::binary) {
  StartDecoder();
}

OpenH264VideoStream::~OpenH264VideoStream() { StopDecoder(); }

bool OpenH264VideoStream::StartDecoder() {
  if (decoder_) return true;
  if (WelsCreateDecoder(&decoder_) != 0 || !decoder_) {
    decoder_ = nullptr;
    return false;
  }
  int quiet = WELS_LOG_QUIET;
  decoder_->SetOption(DECODER_OPTION_TRACE_LEVEL, &quiet);
  SDecodingParam param{};
  param.sVideoProperty.eVideoBsType = VIDEO_BITSTREAM_AVC;
  param.eEcActiveIdc = ERROR_CON_DISABLE;  // a damaged picture is skipped, not smeared
  if (decoder_->Initialize(&param) != 0) {
    WelsDestroyDecoder(decoder_);
    decoder_ = nullptr;
  }
  // A new decoder knows no parameter sets, so they must go ahead of the next sample.
  first_ = true;
  return decoder_ != nullptr;
}

void OpenH264VideoStream::StopDecoder() {
  if (!decoder_) return;
  decoder_->Uninitialize();
  WelsDestroyDecoder(decoder_);
  decoder_ = nullptr;
  // Swapping with an empty vector frees the memory, which clear() would keep.
  std::vector<uint8_t>().swap(sample_);
  std::vector<uint8_t>().swap(annexB_);
  malloc_trim(0);  // its pictures and tables go back to the system
}

// The caller makes sure that next_ is within the list. It advances before anything can fail, so a
// bad sample is skipped and not tried again.
bool OpenH264VideoStream::DecodeNext(Picture& out) {
  const Mp4Track::Sample& s = track_.samples[next_++];
  if (!decoder_ && !StartDecoder()) return false;
  sample_.resize(s.size);
  // An earlier read past the end leaves error flags that would make this read fail as well.
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(s.offset));
  if (!file_.read(reinterpret_cast<char*>(sample_.data()), static_cast<std::streamsize>(s.size))) return false;
  // Length-prefixed NAL units to start-code ones, after the parameter sets on a new start.
  static constexpr uint8_t kStart[] = {0, 0, 0, 1};
  annexB_.clear();
  if (first_) {
    for (const auto& set : track_.parameterSets) {
      annexB_.insert(annexB_.end(), std::begin(kStart), std::end(kStart));
      annexB_.insert(annexB_.end(), set.begin(), set.end());
    }
    first_ = false;
  }
  const size_t n = static_cast<size_t>(track_.lengthSize);
  for (size_t at = 0; at + n <= sample_.size();) {
    size_t length = 0;
    // The prefix is big-endian: the bytes 0, 0, 1, 44 mean a unit of 300 bytes.
    for (size_t i = 0; i < n; ++i) length = (length << 8) | sample_[at + i];
    at += n;
    if (length > sample_.size() - at) return false;
    annexB_.insert(annexB_.end(), std::begin(kStart), std::end(kStart));
    annexB_.insert(annexB_.end(), sample_.begin() + static_cast<std::ptrdiff_t>(at),
                   sample_.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  if (annexB_.empty()) return false;
  unsigned char* planes[3] = {};
  SBufferInfo info{};
  decoder_->DecodeFrameNoDelay(annexB_.data(), static_cast<int>(annexB_.size()), planes, &info);
  // Success is judged by whether a picture came out, not by the decoder's return code.
  if (info.iBufferStatus != 1 || !planes[0] || !planes[1] || !planes[2]) return false;
  const auto& b = info.UsrData.sSystemBuffer;
  if (b.iWidth <= 0 || b.iHeight <= 0 || (width_ && (b.iWidth != width_ || b.iHeight != height_))) return false;
  for (int i = 0; i < 3; ++i) out.planes[i] = planes[i];
  out.strides[0] = b.iStride[0];
  // Both chroma planes share this one stride.
  out.strides[1] = b.iStride[1];
  out.width = b.iWidth;
  out.height = b.iHeight;
  last_ = out;
  pending_ = true;
  return true;
}

void OpenH264VideoStream::Convert(const Picture& p, Texture& target) {
  const int tw = target.width(), th = target.height();
  if (tw <= 0 || th <= 0) return;
  auto& out = target.EditPixels();
  target.SetOpaque(true);  // every pixel written below has alpha 255
  const bool same = tw == p.width && th == p.height;
  for (int y = 0; y < th; ++y) {
    // Nearest picture pixel for a texture of another size (rare).
    const int sy = same ? y : static_cast<int>(static_cast<long long>(y) * p.height / th);
    // Chroma has half the rows and columns: picture rows 6 and 7 both use chroma row 3. For a
    // texture 360 high and a picture of 720, texture row 100 takes picture row 200.
    const uint8_t* ly = p.planes[0] + static_cast<ptrdiff_t>(sy) * p.strides[0];
    const uint8_t* lu = p.planes[1] + static_cast<ptrdiff_t>(sy / 2) * p.strides[1];
    const uint8_t* lv = p.planes[2] + static_cast<ptrdiff_t>(sy / 2) * p.strides[1];
    uint8_t* row = &out[static_cast<size_t>(y) * static_cast<size_t>(tw) * 4];
    if (same) {
      YuvRowToRgba(ly, lu, lv, tw, row);
      continue;
    }
    for (int x = 0; x < tw; ++x) {
      const int sx = static_cast<int>(static_cast<long long>(x) * p.width / tw);
      YuvToRgba(ly[sx], lu[sx / 2], lv[sx / 2], row + static_cast<size_t>(x) * 4);
    }
  }
}

bool OpenH264VideoStream::Present(double position, Texture& target) {
  const auto& samples = track_.samples;
  // After Rewind next_ is 0 and this wraps, but pending_ is then false, and the value is used only
  // once a decode has replaced it.
  size_t shown = next_ - 1;  // the sample last_ came from, when pending
  // Late samples are decoded too, as later pictures build on them, but only the newest is
  // converted. At 25 pictures a second and position 0.1, those at 0, 0.04 and 0.08 are decoded,
  // the last is shown, and shown_until_ becomes 0.12.
  while (next_ < samples.size() && samples[next_].time <= position) {
    const size_t at = next_;
    Picture p;
    if (DecodeNext(p)) shown = at;
  }
  if (!pending_) return false;
  pending_ = false;
  const double step = track_.frameRate > 0 ? 1.0 / track_.frameRate : 0;
  shown_until_ = samples[shown].time + step;
  Convert(last_, target);
  // The last picture is in the texture: the decoder goes until the clip starts again.
  if (next_ >= samples.size()) StopDecoder();
  return true;
}

// The last picture keeps its full duration on screen before the clip counts as finished.
bool OpenH264VideoStream::Finished(double position) {
  return next_ >= track_.samples.size() && !pending_ && position >= shown_until_;
}

// The decoder may be gone by now; DecodeNext starts it again. If it still runs, first_ has the
// parameter sets sent anew before sample 0.
void OpenH264VideoStream::Rewind() {
  next_ = 0;
  first_ = true;
  pending_ = false;
  shown_until_ = 0;
}

}  // namespace engine
