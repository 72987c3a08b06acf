/*
 * Moves pictures from a source into a texture the feed's owners can show. Play and Stop switch the
 * source, and Refresh takes a picture, checks it and makes it the current one. playing_ is set
 * only after a successful Start, which needs a source, so code behind that flag uses source_
 * without a null check.
 */
#include "engine/camera/web_cam.hpp"

#include "engine/image/texture.hpp"
#include "engine/log/log.hpp"

namespace engine {

namespace {
constexpr int kPlaceholderSize = 16;

std::shared_ptr<Texture> Placeholder() {
  std::vector<uint8_t> black(static_cast<size_t>(kPlaceholderSize * kPlaceholderSize) * 4, 0);
  for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
  return std::make_shared<Texture>(kPlaceholderSize, kPlaceholderSize, std::move(black));
}
}  // namespace

WebCam::WebCam(std::string device_name, int requested_width, int requested_height, int requested_fps,
               std::unique_ptr<WebCamSource> source, Log& log)
    : device_name_(std::move(device_name)),
      requested_width_(requested_width),
      requested_height_(requested_height),
      requested_fps_(requested_fps),
      source_(std::move(source)),
      log_(log),
      texture_(Placeholder()) {}

WebCam::~WebCam() { Stop(); }

void WebCam::Play() {
  if (playing_) return;
  // Both failures share one flag, which is not reset, so calling Play every frame on a dead feed
  // logs once.
  if (!source_) {
    if (!start_failure_logged_) log_.Error("Camera \"" + device_name_ + "\" does not exist; the feed stays dark");
    start_failure_logged_ = true;
    return;
  }
  if (!source_->Start()) {
    if (!start_failure_logged_) log_.Error("Camera \"" + device_name_ + "\" could not be started");
    start_failure_logged_ = true;
    return;
  }
  playing_ = true;
}

void WebCam::Stop() {
  if (!playing_) return;
  playing_ = false;
  did_update_ = false;
  source_->Stop();
}

int WebCam::width() const { return texture_->width(); }
int WebCam::height() const { return texture_->height(); }

bool WebCam::videoVerticallyMirrored() const { return source_ && source_->verticallyMirrored(); }
int WebCam::videoRotationAngle() const { return source_ ? source_->rotationAngle() : 0; }

const std::vector<uint8_t>& WebCam::GetPixels() const { return texture_->pixels(); }

bool WebCam::CopyTo(Texture& texture) const {
  if (texture.width() != width() || texture.height() != height()) return false;
  // EditPixels raises the texture's version, which tells backends to upload the copy.
  texture.EditPixels() = texture_->pixels();
  return true;
}

void WebCam::Refresh(double now) {
  did_update_ = false;
  if (!playing_) return;
  if (!source_->TakeFrame(incoming_, now)) return;
  size_t expected = static_cast<size_t>(incoming_.width) * static_cast<size_t>(incoming_.height) * 4;
  // A picture whose buffer does not fit its size is dropped and the last good one stays; 640 × 480
  // must bring exactly 1,228,800 bytes.
  if (incoming_.width <= 0 || incoming_.height <= 0 || incoming_.rgba.size() != expected) return;
  if (incoming_.width == texture_->width() && incoming_.height == texture_->height()) {
    // Swap buffers: the source fills the old picture's memory next time.
    std::swap(texture_->EditPixels(), incoming_.rgba);
  } else {
    texture_ = std::make_shared<Texture>(incoming_.width, incoming_.height, std::move(incoming_.rgba));
    // A moved-from vector has an unspecified value, so it is emptied before the source sees it
    // again.
    incoming_.rgba.clear();
  }
  did_update_ = true;
}

}  // namespace engine
