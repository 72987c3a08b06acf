#include "engine/backend/video/ffmpeg_video_stream.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <malloc.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "engine/backend/video/mp4_layout.hpp"
#include "engine/backend/video/padded_scale.hpp"
#include "engine/image/texture.hpp"

namespace engine {
namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

struct CloseFormat {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct FreeCodec {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FreePacket {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// Lets a blocking open or read give up when the stream is being destroyed.
int Interrupted(void* stop) { return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0; }

// Pictures that decode before the first good one are allowed to fail this often.
constexpr int kMaxBadPacketsBeforeFirstPicture = 64;

// Pictures past 4K (3840 x 2160 pixels in all, 8192 on a side) are refused: a video is
// outside input (a downloaded ad) and each picture held costs its RGBA size.
constexpr int kMaxSide = 8192;
constexpr long long kMaxPixels = 3840LL * 2160;
bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         static_cast<long long>(width) * height <= kMaxPixels;
}
std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

void FfmpegVideoStream::FreeFrame::operator()(AVFrame* f) const { av_frame_free(&f); }
void FfmpegVideoStream::FreeScaler::operator()(SwsContext* s) const { sws_freeContext(s); }

FfmpegVideoStream::FfmpegVideoStream(std::string source) : source_(std::move(source)) {
  thread_ = std::thread([this] { Run(); });
}

FfmpegVideoStream::~FfmpegVideoStream() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

VideoStreamState FfmpegVideoStream::state() {
  std::unique_lock lock(mutex_);
  if (wait_)
    wake_.wait_for(lock, std::chrono::seconds(2), [&] { return state_ != VideoStreamState::Preparing; });
  return state_;
}

std::string FfmpegVideoStream::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void FfmpegVideoStream::Fail(std::string why) {
  {
    std::lock_guard lock(mutex_);
    if (state_ == VideoStreamState::Preparing) {
      state_ = VideoStreamState::Failed;
      error_ = std::move(why);
    }
  }
  wake_.notify_all();  // a state() may wait for it
}

bool FfmpegVideoStream::Queue(Picture picture, bool first) {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [&] { return queue_.size() < kQueueSize || stop_ || rewind_; });
  if (stop_ || rewind_ || picture.generation != generation_) return false;
  if (first) state_ = VideoStreamState::Prepared;
  queue_.push_back(std::move(picture));
  lock.unlock();
  wake_.notify_all();  // a Present may wait for it
  return true;
}

void FfmpegVideoStream::Run() {
  // The format is found first, as FFmpeg's open would find it, so that every file its MP4
  // reader would take has its boxes checked, whatever its first box is.
  const AVInputFormat* format_found = nullptr;
  AVIOInterruptCB interrupt{&Interrupted, &stop_};
  AVIOContext* probe = nullptr;
  int err = avio_open2(&probe, source_.c_str(), AVIO_FLAG_READ, &interrupt, nullptr);
  if (err < 0) return Fail("cannot open '" + source_ + "': " + AvError(err));
  err = av_probe_input_buffer2(probe, &format_found, source_.c_str(), nullptr, 0, 0);
  avio_closep(&probe);
  if (err < 0) return Fail("cannot open '" + source_ + "': " + AvError(err));
  const bool mp4 = format_found && std::strstr(format_found->name, "mp4");
  if (std::string why = Mp4LayoutProblem(source_, mp4); !why.empty())
    return Fail("cannot read '" + source_ + "': " + why);
  AVFormatContext* opened = avformat_alloc_context();
  if (!opened) return Fail("cannot open '" + source_ + "': out of memory");
  opened->interrupt_callback = interrupt;
  err = avformat_open_input(&opened, source_.c_str(), format_found, nullptr);  // frees it on failure
  if (err < 0) return Fail("cannot open '" + source_ + "': " + AvError(err));
  std::unique_ptr<AVFormatContext, CloseFormat> format(opened);
  if ((err = avformat_find_stream_info(format.get(), nullptr)) < 0)
    return Fail("cannot read '" + source_ + "': " + AvError(err));
  const AVCodec* codec = nullptr;
  const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (index < 0 || !codec) return Fail("cannot decode '" + source_ + "': no video stream FFmpeg can decode");
  AVStream* stream = format->streams[index];
  std::unique_ptr<AVCodecContext, FreeCodec> decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
    return Fail("cannot decode '" + source_ + "': bad stream parameters");
  if ((decoder->width != 0 || decoder->height != 0) && !SizeAllowed(decoder->width, decoder->height))
    return Fail("cannot decode '" + source_ + "': pictures of " + SizeText(decoder->width, decoder->height) +
                " pixels refused");
  // One thread decodes the intro many times faster than it plays; each more thread holds
  // frames of its own (megabytes for HD).
  decoder->thread_count = 1;
  if ((err = avcodec_open2(decoder.get(), codec, nullptr)) < 0)
    return Fail("cannot decode '" + source_ + "': " + AvError(err));

  const double time_base = av_q2d(stream->time_base);
  const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  const AVRational guessed = av_guess_frame_rate(format.get(), stream, nullptr);
  const double fps = guessed.num > 0 && guessed.den > 0 ? av_q2d(guessed) : 30.0;
  double length = 0;
  if (stream->duration != AV_NOPTS_VALUE) length = double(stream->duration) * time_base;
  else if (format->duration != AV_NOPTS_VALUE) length = double(format->duration) / AV_TIME_BASE;

  // Once the whole clip is decoded the decoder goes, with its pool of frames (megabytes for
  // HD), and is made anew if the clip starts again.
  auto reopen = [&]() -> bool {
    decoder.reset(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) {
      decoder.reset();
      return false;
    }
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0) decoder.reset();
    return decoder != nullptr;
  };

  std::unique_ptr<AVPacket, FreePacket> packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  uint64_t generation = 0;
  bool draining = false, at_end = false, any_picture = false;
  int bad = 0;
  double next_time = 0;

  // Queues a reference to the decoded frame; false when the picture was dropped.
  auto emit = [&]() -> bool {
    const int w = frame->width, h = frame->height;
    if (!SizeAllowed(w, h)) {  // a picture that grew past the stream's size
      ++bad;
      return false;
    }
    Picture picture;
    picture.generation = generation;
    const int64_t ts = frame->best_effort_timestamp;
    picture.time = ts == AV_NOPTS_VALUE ? next_time : double(ts - start) * time_base;
    if (picture.time < 0) picture.time = 0;
    next_time = picture.time + 1.0 / fps;
    picture.frame.reset(av_frame_clone(frame.get()));
    if (!picture.frame) {
      ++bad;
      return false;
    }
    if (!any_picture) {
      width_ = frame->width;  // published by the lock Queue takes before it reports Prepared
      height_ = frame->height;
      length_ = length;
      frame_rate_ = fps;
    }
    const bool queued = Queue(std::move(picture), !any_picture);
    if (queued) any_picture = true;
    return queued;
  };

  for (;;) {
    bool seek = false;
    {
      std::unique_lock lock(mutex_);
      if (at_end) wake_.wait(lock, [&] { return stop_ || rewind_; });
      if (stop_) return;
      if (rewind_) {
        rewind_ = false;
        generation = generation_;
        seek = true;
      }
    }
    if (seek) {
      av_seek_frame(format.get(), index, start, AVSEEK_FLAG_BACKWARD);
      if (decoder) avcodec_flush_buffers(decoder.get());
      draining = at_end = false;
      next_time = 0;
      if (!decoder && !reopen()) {  // opened once, so unlikely: the clip ends here
        at_end = true;
        {
          std::lock_guard lock(mutex_);
          if (generation == generation_ && !rewind_) decoded_all_ = true;
        }
        wake_.notify_all();
        continue;
      }
    }
    if (!draining) {
      err = av_read_frame(format.get(), packet.get());
      if (err < 0) {
        draining = true;  // end of file (or unreadable rest): flush what the decoder holds
        avcodec_send_packet(decoder.get(), nullptr);
      } else {
        if (packet->stream_index == index && avcodec_send_packet(decoder.get(), packet.get()) < 0) ++bad;
        av_packet_unref(packet.get());
      }
    }
    for (;;) {
      err = avcodec_receive_frame(decoder.get(), frame.get());
      if (err == AVERROR(EAGAIN)) break;
      if (err == AVERROR_EOF) {
        at_end = true;
        break;
      }
      if (err < 0) {
        ++bad;
        break;
      }
      const bool kept = emit();
      av_frame_unref(frame.get());
      if (!kept) break;
    }
    if (!any_picture && (at_end || bad > kMaxBadPacketsBeforeFirstPicture))
      return Fail("cannot decode '" + source_ + "': no picture could be decoded");
    if (at_end) {
      {
        std::lock_guard lock(mutex_);
        if (generation == generation_ && !rewind_) decoded_all_ = true;
      }
      wake_.notify_all();
      decoder.reset();
      malloc_trim(0);  // what this thread's decoding left free goes back to the system
    }
  }
}

bool FfmpegVideoStream::Convert(const AVFrame& frame, Texture& target) {
  const int w = frame.width, h = frame.height, tw = target.width(), th = target.height();
  if (tw <= 0 || th <= 0) return false;
  scaler_.reset(sws_getCachedContext(scaler_.release(), w, h, static_cast<AVPixelFormat>(frame.format), w, h,
                                     AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!scaler_) return false;
  const bool same = tw == w && th == h;
  if (!same) resized_.resize(static_cast<size_t>(w) * h * 4);
  auto& out = target.EditPixels();
  ScaleToRgba(scaler_.get(), frame, same ? out.data() : resized_.data(), padded_);
  if (same) return true;
  for (int y = 0; y < th; ++y) {  // nearest picture pixel: a texture of another size is rare
    const size_t sy = static_cast<size_t>(y) * h / th;
    for (int x = 0; x < tw; ++x) {
      const size_t sx = static_cast<size_t>(x) * w / tw;
      std::memcpy(&out[(static_cast<size_t>(y) * tw + x) * 4], &resized_[(sy * w + sx) * 4], 4);
    }
  }
  std::vector<uint8_t>().swap(resized_);
  return true;
}

bool FfmpegVideoStream::Present(double position, Texture& target) {
  Frame chosen;
  {
    std::unique_lock lock(mutex_);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
      bool popped = false;
      while (!queue_.empty()) {
        Picture& next = queue_.front();
        if (next.generation == generation_ && next.time > position) break;
        if (next.generation == generation_) {
          chosen = std::move(next.frame);
          shown_until_ = next.time + (frame_rate_ > 0 ? 1.0 / frame_rate_ : 0);
        }
        queue_.pop_front();
        popped = true;
      }
      // The picture due is known once a later one is decoded, or there is none.
      if (!wait_ || !queue_.empty() || decoded_all_ || state_ != VideoStreamState::Prepared) break;
      if (popped) wake_.notify_all();  // room for the decoder
      if (wake_.wait_until(lock, until) == std::cv_status::timeout) break;
    }
  }
  if (!chosen) return false;
  wake_.notify_all();
  return Convert(*chosen, target);
}

bool FfmpegVideoStream::Finished(double position) {
  std::lock_guard lock(mutex_);
  if (!decoded_all_ || position < shown_until_) return false;
  for (const Picture& p : queue_)
    if (p.generation == generation_) return false;
  return true;
}

void FfmpegVideoStream::Rewind() {
  {
    std::lock_guard lock(mutex_);
    ++generation_;
    rewind_ = true;
    decoded_all_ = false;
    shown_until_ = 0;
    queue_.clear();
  }
  wake_.notify_all();
}

}  // namespace engine
