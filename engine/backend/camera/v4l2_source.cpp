/*
 * Captures from one Video4Linux2 node through libv4l2 and turns its RGB24 pictures into tightly
 * packed RGBA on a thread of its own. Start settles the format, size and buffer sizes before the
 * thread exists, so Capture reads those fields without a lock. Finished pictures cross over in
 * ready_ and fresh_ under the mutex, and TakeFrame swaps the newest one out. Stop has to end the
 * thread before it closes the descriptor the thread reads from.
 */
#include "engine/backend/camera/v4l2_source.hpp"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/log/log.hpp"

namespace engine {

namespace {
// Each side falls back on its own: a request for 1280x0 asks the driver for 1280x480.
constexpr int kDefaultWidth = 640, kDefaultHeight = 480;

// Repeats a request that a signal interrupted, so callers see only real failures.
int Ioctl(int fd, unsigned long request, void* arg) {
  int r;
  do {
    r = v4l2_ioctl(fd, request, arg);
  } while (r < 0 && errno == EINTR);
  return r;
}
}  // namespace

V4l2Source::V4l2Source(std::filesystem::path node, int width, int height, int fps, Log& log)
    : node_(std::move(node)), requested_width_(width), requested_height_(height), requested_fps_(fps), log_(log) {}

V4l2Source::~V4l2Source() { Stop(); }

bool V4l2Source::Start() {
  if (thread_.joinable()) {
    if (running_) return true;
    Stop();  // the capture thread ended on an error: start afresh
  }
  const std::string where = "Camera " + node_.string() + ": ";
  // Without O_NONBLOCK a read could block and keep Capture from noticing Stop. O_CLOEXEC keeps the
  // descriptor out of programs this process starts.
  fd_ = v4l2_open(node_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    log_.Error(where + "cannot open (" + std::strerror(errno) + ")");
    return false;
  }
  v4l2_format fmt{};
  fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  fmt.fmt.pix.width = static_cast<uint32_t>(requested_width_ > 0 ? requested_width_ : kDefaultWidth);
  fmt.fmt.pix.height = static_cast<uint32_t>(requested_height_ > 0 ? requested_height_ : kDefaultHeight);
  fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
  fmt.fmt.pix.field = V4L2_FIELD_ANY;
  // VIDIOC_S_FMT may succeed with values other than those asked for, so the format that came back
  // is checked too.
  if (Ioctl(fd_, VIDIOC_S_FMT, &fmt) < 0 || fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 ||
      fmt.fmt.pix.width == 0 || fmt.fmt.pix.height == 0) {
    log_.Error(where + "does not deliver RGB pictures (" + std::strerror(errno) + ")");
    v4l2_close(fd_);
    fd_ = -1;
    return false;
  }
  // The device picks the nearest size it has; that is the size reported.
  width_ = static_cast<int>(fmt.fmt.pix.width);
  height_ = static_cast<int>(fmt.fmt.pix.height);
  // Rows may be padded. At 640 pixels a row takes at least 1920 bytes, which also covers a driver
  // that reports less.
  stride_ = std::max(fmt.fmt.pix.bytesperline, fmt.fmt.pix.width * 3);
  image_bytes_ = std::max(fmt.fmt.pix.sizeimage, stride_ * fmt.fmt.pix.height);
  if (requested_fps_ > 0) {
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // A period, not a rate: 30 pictures a second is 1/30 s.
    parm.parm.capture.timeperframe = {1, static_cast<uint32_t>(requested_fps_)};
    Ioctl(fd_, VIDIOC_S_PARM, &parm);  // a device without rate control keeps its own
  }
  {
    // A picture left over from an earlier run may have another size than width_ and height_ now
    // give.
    std::lock_guard lock(mutex_);
    fresh_ = false;
  }
  // Set before the thread starts, or Capture could find it false and leave at once.
  running_ = true;
  thread_ = std::thread([this] { Capture(); });
  return true;
}

void V4l2Source::Stop() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) v4l2_close(fd_);
  fd_ = -1;
}

void V4l2Source::Capture() {
  std::vector<uint8_t> raw(image_bytes_);
  std::vector<uint8_t> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  while (running_) {
    pollfd p{fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, 100);  // wakes up often enough to notice Stop
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    ssize_t n = v4l2_read(fd_, raw.data(), raw.size());
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      log_.Error("Camera " + node_.string() + ": capture stopped (" + std::strerror(errno) + ")");
      break;
    }
    // The last row needs no padding: 640x480 with a stride of 2048 needs 2048 * 479 + 1920 =
    // 982912 bytes.
    if (static_cast<size_t>(n) < static_cast<size_t>(stride_) * static_cast<size_t>(height_ - 1) +
                                     static_cast<size_t>(width_) * 3)
      continue;  // a short picture: wait for a whole one
    for (int y = 0; y < height_; ++y) {
      const uint8_t* src = raw.data() + static_cast<size_t>(y) * stride_;
      uint8_t* dst = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
      for (int x = 0; x < width_; ++x, src += 3, dst += 4) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = 255;
      }
    }
    std::lock_guard lock(mutex_);
    std::swap(ready_, rgba);
    // After the swap this is the buffer TakeFrame last handed back, possibly empty, so it needs
    // its full size before the next picture is written.
    rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    fresh_ = true;
  }
  // Tells Start that the thread has ended by itself; it still has to be joined, which Stop does.
  running_ = false;
}

bool V4l2Source::TakeFrame(WebCamFrame& frame, double /*now*/) {
  std::lock_guard lock(mutex_);
  if (!fresh_) return false;
  fresh_ = false;
  frame.width = width_;
  frame.height = height_;
  // The caller's old buffer goes back for reuse, and no pixels are copied while the lock is held.
  std::swap(frame.rgba, ready_);
  return true;
}

}  // namespace engine
